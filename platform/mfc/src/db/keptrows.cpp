// CKeptRows: a recordset's rows, packed into blocks, the full ones saved to
// a temporary file. A text's length is a variable number of bytes, seven bits
// each, the lowest first: 0 for NULL, otherwise the byte count plus one.
#include "dbcore.h"

#include <algorithm>
#include <short_text.h>

namespace {

// A block holds rows of a short list in a few kilobytes, so that its heap
// hardly notices them, and doubles each time the file holds
// kSavedBytesPerBlockByte times its size, up to the largest, so that a long
// list is written in few calls.
const size_t kFirstBlockBytes = 4 * 1024;
const size_t kLargestBlockBytes = 32 * 1024;
const ULONGLONG kSavedBytesPerBlockByte = 64;
const size_t kMaxLengthBytes = (sizeof(size_t) * 8 + 6) / 7;
char* PutLength(char* p, size_t nCode)
{
	for (; nCode >= 0x80; nCode >>= 7)
		*p++ = (char)(0x80 | (nCode & 0x7F));
	*p++ = (char)nCode;
	return p;
}

const char* GetLength(const char* p, size_t& nCode)
{
	nCode = 0;
	for (int nShift = 0;; nShift += 7)
	{
		const unsigned char b = (unsigned char)*p++;
		nCode |= (size_t)(b & 0x7F) << nShift;
		if ((b & 0x80) == 0)
			return p;
	}
}

size_t BlockBytesAfter(ULONGLONG nSavedBytes)
{
	size_t nBytes = kFirstBlockBytes;
	while (nBytes < kLargestBlockBytes && nSavedBytes >= kSavedBytesPerBlockByte * 2 * nBytes)
		nBytes *= 2;
	return nBytes;
}

size_t NullBitsBytes(size_t nFixed)
{
	return (nFixed + 7) / 8;
}

// The file is the recordset's alone and goes with its handle, however the
// program ends.
HANDLE CreateTemporaryFile()
{
	char szFolder[MAX_PATH];
	char szPath[MAX_PATH];
	const DWORD nFolder = ::GetTempPathA(sizeof szFolder, szFolder);
	if (nFolder == 0 || nFolder >= sizeof szFolder || ::GetTempFileNameA(szFolder, "rs", 0, szPath) == 0)
		return INVALID_HANDLE_VALUE;
	const HANDLE hFile = ::CreateFileA(szPath, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
		FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
	if (hFile == INVALID_HANDLE_VALUE)
		::DeleteFileA(szPath);
	return hFile;
}

OVERLAPPED At(ULONGLONG nOffset)
{
	OVERLAPPED overlapped = {};
	overlapped.Offset = (DWORD)nOffset;
	overlapped.OffsetHigh = (DWORD)(nOffset >> 32);
	return overlapped;
}

} // namespace

CKeptRows::CKeptRows()
	: m_nFixedBytes(0), m_nLongestRow(0), m_nUsed(0), m_nRows(0), m_nSavedRows(0), m_nFileBytes(0),
	  m_hFile(INVALID_HANDLE_VALUE), m_nReadBlock(0), m_nReadInBlock(0), m_nLastRead(-1), m_pNextRow(NULL)
{
}

CKeptRows::~CKeptRows()
{
	Clear();
}

void CKeptRows::SetColumns(const std::vector<AFX_BOUND_COLUMN>& columns)
{
	ASSERT(m_nRows == 0);
	m_fixed.clear();
	m_texts.clear();
	m_nFixedBytes = 0;
	size_t nLongestTexts = 0;
	bool bTextsBound = true;
	for (size_t i = 0; i < columns.size(); i++)
	{
		const AFX_BOUND_COLUMN& column = columns[i];
		if (column.IsText())
		{
			m_texts.push_back(i);
			bTextsBound = bTextsBound && column.bBound;
			nLongestTexts += (column.nMaxLength < 0x7F ? 1 : kMaxLengthBytes) + column.nMaxLength;
		}
		else
		{
			const FIXED_PLACE place = { i, column.nFixedOffset, column.nFixedSize };
			m_fixed.push_back(place);
			m_nFixedBytes = column.nFixedOffset + column.nFixedSize;
		}
	}
	m_nLongestRow = bTextsBound ? m_nFixedBytes + NullBitsBytes(m_fixed.size()) + nLongestTexts : 0;
}

void CKeptRows::Clear()
{
	m_nRows = m_nSavedRows = 0;
	m_nUsed = 0;
	m_nLastRead = -1;
	if (m_hFile != INVALID_HANDLE_VALUE)
	{
		::CloseHandle(m_hFile);
		m_hFile = INVALID_HANDLE_VALUE;
		m_saved.clear();
		m_nFileBytes = 0;
		std::vector<char>().swap(m_readBlock);
	}
}

// The room the row takes, or a little more: a text's length takes one byte
// up to 126 characters, and is counted at its longest beyond.
size_t CKeptRows::RowBytes(const std::vector<AFX_BOUND_COLUMN>& columns) const
{
	size_t nBytes = m_nFixedBytes + NullBitsBytes(m_fixed.size());
	for (size_t i = 0; i < m_texts.size(); i++)
	{
		const int nLength = columns[m_texts[i]].TextLength();
		nBytes += nLength < 0x7F ? 1 + nLength : kMaxLengthBytes + nLength;
	}
	return nBytes;
}

// A block with room for the longest row its columns can hold takes the row
// without measuring it first. The values point where Read would find them.
void CKeptRows::Add(const std::vector<AFX_BOUND_COLUMN>& columns, const std::vector<char>& fixedValues,
	std::vector<AFX_FIELD_VALUE>& values)
{
	ASSERT(fixedValues.size() >= m_nFixedBytes);
	ASSERT(values.size() == m_fixed.size() + m_texts.size());
	if (m_nLongestRow == 0 || m_block.size() - m_nUsed < m_nLongestRow)
		MakeRoom(RowBytes(columns));
	char* const pRow = m_block.data() + m_nUsed;
	memcpy(pRow, fixedValues.data(), m_nFixedBytes);
	char* pNullBits = pRow + m_nFixedBytes;
	char* p = pNullBits + NullBitsBytes(m_fixed.size());
	memset(pNullBits, 0, p - pNullBits);
	for (size_t i = 0; i < m_fixed.size(); i++)
	{
		AFX_FIELD_VALUE& value = values[m_fixed[i].nColumn];
		value.pData = pRow + m_fixed[i].nOffset;
		value.nLength = m_fixed[i].nSize;
		if (columns[m_fixed[i].nColumn].IsNull())
		{
			pNullBits[i / 8] |= (char)(1 << (i % 8));
			value.nLength = -1;
		}
	}
	for (size_t i = 0; i < m_texts.size(); i++)
	{
		const AFX_BOUND_COLUMN& column = columns[m_texts[i]];
		const int nLength = column.IsNull() ? -1 : column.TextLength();
		p = PutLength(p, (size_t)(nLength + 1));
		AFX_FIELD_VALUE& value = values[m_texts[i]];
		value.pData = p;
		value.nLength = nLength;
		if (nLength > 0)
		{
			CopyShortText(p, column.buffer.data(), (size_t)nLength);
			p += nLength;
		}
	}
	m_nUsed = p - m_block.data();
	ASSERT(m_nUsed <= m_block.size());
	m_nReadBlock = m_saved.size();
	m_nReadInBlock = ++m_nRows - m_nSavedRows;
	m_pNextRow = p;
	m_nLastRead = m_nRows - 1;
}

// A block that cannot take the row is saved and written anew, larger when
// the file or the row calls for it. The block is only written to where no
// row is, so that the rows read from it stay put; a block that is saved was
// read to its end by then, or will be read again from the file.
void CKeptRows::MakeRoom(size_t nBytes)
{
	if (m_block.size() - m_nUsed >= nBytes)
		return;
	if (m_nUsed > 0)
		SaveBlock();
	const size_t nBlockBytes = std::max(nBytes, BlockBytesAfter(m_nFileBytes));
	if (m_block.size() < nBlockBytes)
	{
		// The smaller block goes first, so that the heap never holds both.
		std::vector<char>().swap(m_block);
		m_block.assign(nBlockBytes, 0);
	}
}

void CKeptRows::SaveBlock()
{
	OpenFile();
	// Written from the file pointer: under Wine a write at the offset of an
	// OVERLAPPED costs about three times as much (10 us against 3 for 4 KB).
	LARGE_INTEGER nEnd;
	nEnd.QuadPart = (LONGLONG)m_nFileBytes;
	DWORD nWritten = 0;
	if (!::SetFilePointerEx(m_hFile, nEnd, NULL, FILE_BEGIN) ||
		!::WriteFile(m_hFile, m_block.data(), (DWORD)m_nUsed, &nWritten, NULL) || nWritten != m_nUsed)
		AfxThrowDBError(AFX_SQL_ERROR_ROW_CACHE_FAILED);
	const SAVED_BLOCK saved = { m_nFileBytes, (DWORD)m_nUsed, m_nRows - m_nSavedRows };
	m_saved.push_back(saved);
	m_nSavedRows = m_nRows;
	m_nFileBytes += m_nUsed;
	m_nUsed = 0;
}

void CKeptRows::OpenFile()
{
	if (m_hFile == INVALID_HANDLE_VALUE)
		m_hFile = CreateTemporaryFile();
	if (m_hFile == INVALID_HANDLE_VALUE)
		AfxThrowDBError(AFX_SQL_ERROR_ROW_CACHE_FAILED);
}

long CKeptRows::RowsInBlock(size_t nBlock) const
{
	return nBlock < m_saved.size() ? m_saved[nBlock].nRows : m_nRows - m_nSavedRows;
}

// A saved block is read again from the file, into a buffer of its own until
// it has arrived whole: a failed read leaves the row read last as it was.
// The last block is in memory.
const char* CKeptRows::BlockStart(size_t nBlock)
{
	if (nBlock == m_saved.size())
		return m_block.data();
	const SAVED_BLOCK& saved = m_saved[nBlock];
	std::vector<char> block(saved.nBytes);
	OVERLAPPED overlapped = At(saved.nOffset);
	DWORD nRead = 0;
	if (!::ReadFile(m_hFile, block.data(), saved.nBytes, &nRead, &overlapped) || nRead != saved.nBytes)
		AfxThrowDBError(AFX_SQL_ERROR_ROW_CACHE_FAILED);
	m_readBlock.swap(block);
	return m_readBlock.data();
}

void CKeptRows::Read(long nRow, std::vector<AFX_FIELD_VALUE>& values)
{
	ASSERT(nRow >= 0 && nRow < GetCount());
	ASSERT(nRow == 0 || nRow == m_nLastRead + 1);
	ASSERT(values.size() == m_fixed.size() + m_texts.size());
	size_t nBlock = nRow == 0 ? 0 : m_nReadBlock;
	long nInBlock = nRow == 0 ? 0 : m_nReadInBlock;
	const char* p = nRow == 0 ? BlockStart(0) : m_pNextRow;
	while (nInBlock == RowsInBlock(nBlock))
	{
		p = BlockStart(++nBlock);
		nInBlock = 0;
	}
	const char* pNullBits = p + m_nFixedBytes;
	for (size_t i = 0; i < m_fixed.size(); i++)
	{
		AFX_FIELD_VALUE& value = values[m_fixed[i].nColumn];
		value.pData = p + m_fixed[i].nOffset;
		value.nLength = (pNullBits[i / 8] >> (i % 8)) & 1 ? -1 : m_fixed[i].nSize;
	}
	p = pNullBits + NullBitsBytes(m_fixed.size());
	for (size_t i = 0; i < m_texts.size(); i++)
	{
		size_t nCode;
		p = GetLength(p, nCode);
		AFX_FIELD_VALUE& value = values[m_texts[i]];
		value.pData = p;
		value.nLength = (int)nCode - 1;
		if (nCode > 0)
			p += nCode - 1;
	}
	m_nReadBlock = nBlock;
	m_nReadInBlock = nInBlock + 1;
	m_pNextRow = p;
	m_nLastRead = nRow;
}
