// Which list columns give the channels' names and comments: the marks on the
// chosen columns' captions, and the fills of a record's Name and Comment from
// a list row or from the grid.
#pragma once

#include <afxwin.h>

#include "SpreadSheet.h"
#include "StdMemory.h"

class CDBReaderSet;

// Last line of the caption of the column that gives names, and of the one
// that gives comments.
#define NAME_MARK       "(Name)"
#define COMMENT_MARK    "(Comment)"

// The caption as the grid shows it: on one line and marked when it names a
// source column; "(Name)" wins when both sources name the column.
CString MarkSourceCaption(CString strCaption, const CString& strNameSource,
                          const CString& strCommentSource);

// Moves the mark to the column captioned strNewSource: the mark leaves the
// column that carried it, and a column that carries the other mark is left
// alone.
void RemarkSourceColumn(CSpreadSheet& grid, LPCTSTR lpszNewSource, LPCTSTR lpszMark);

// The source chosen in a source list (its window text, empty when nothing
// is selected), with the mark moved to its column.
CString TakeSourceChoice(CComboBox& sourceCombo, CSpreadSheet& grid, LPCTSTR lpszMark);

// The grid caption string whose text is the source, or 0 when none is.
UINT SourceStringId(const CString& strSource);

// A record's Name from a text: trailing white space removed, cut to the
// field, zero-filled after it; Flags bit 2 tells whether there is a name.
void WriteName(StdMemory& record, const CString& strText);
// A record's Comment from a text: trailing white space removed, cut to 80
// characters, terminated and zero-filled.
void WriteComment(StdMemory& record, const CString& strText);

// The text of a source column in a list row, the member itself; empty when
// the source is none of the six source columns.
const CString& SourceTextFromSet(const CDBReaderSet& set, const CString& strSource);

// Name and Flags bit 2, and Comment, from the source columns of a list row.
void NameFromRecordset(StdMemory& record, const CString& strSource, const CDBReaderSet& set);
void CommentFromRecordset(StdMemory& record, const CString& strSource, const CDBReaderSet& set);

// The text of a source column in a grid row; empty when the source names
// no grid column.
CString SourceTextFromGrid(CSpreadSheet& grid, long nRow, const CString& strSource);

// Refreshes from grid row nRow the fields whose source the user changed;
// the others keep what the load wrote.
void NameCommentFromGrid(StdMemory& record, CSpreadSheet& grid, long nRow,
                         const CString& strNameSource, bool bNameChanged,
                         const CString& strCommentSource, bool bCommentChanged);
