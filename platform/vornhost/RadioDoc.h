// A radio's memory channels, numbered from 1, within the model's capacity.
#pragma once

#include <afxwin.h>
#include <map>
#include "StdMemory.h"
#include "RadioModels.h"

// A memory keeps an offset between its frequencies only when it goes minus
// or plus; a simplex or split one has none, whatever standard offset of its
// band the record carries.
BOOL MemoryHasOffset(const StdMemory& memory);

// What one fill of a radio did: the records stored, and those refused for
// their frequency.
struct CFillCounts
{
    int nStored;
    int nFrequencyRefused;
};

class CRadioDoc : public CDocument
{
    DECLARE_DYNCREATE(CRadioDoc)
public:
    typedef std::map<int, StdMemory> MemoryMap;

    const RadioModel& GetModel() const;
    int GetCapacity() const { return GetModel().nCapacity; }
    BOOL AcceptsFrequency(uint32_t nHertz) const { return GetModel().AcceptsFrequency(nHertz); }

    BOOL IsMemoryNumber(int nNumber) const;
    // Stores a copy of the record as memory nNumber; FALSE when the number
    // is outside the radio's memories.
    BOOL SetMemory(int nNumber, const StdMemory& memory);
    // Stores the records the radio accepts after the last used memory, as
    // far as the capacity goes; the records after the last memory are not
    // looked at.
    CFillCounts AppendMemories(const StdMemory* pMemories, int nCount);
    const MemoryMap& GetMemories() const { return m_memories; }

    // The channels in the CSV columns that radio-programming tools import,
    // in the process's ANSI code page; the file holds them in UTF-8.
    CString CsvText() const;
    // The file's name as given: a wide one is written under exactly that name.
    BOOL WriteCsv(LPCWSTR lpszPathName) const;
    BOOL WriteCsv(LPCTSTR lpszPathName) const;

    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    virtual void DeleteContents();

protected:
    CRadioDoc() {}

    MemoryMap m_memories;
};

// Hints of UpdateAllViews: a memory number, or all memories.
#define RADIO_HINT_ALL 0
