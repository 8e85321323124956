// CKeptRows: a recordset's rows, packed. A value is a length (a variable
// number of bytes, seven bits each, the lowest first; 0 for NULL, otherwise
// the byte count plus one) and then its bytes.
#include "dbcore.h"

namespace {

const size_t kBlockBytes = 256 * 1024;

size_t LengthBytes(size_t nCode)
{
	size_t nBytes = 1;
	for (; nCode >= 0x80; nCode >>= 7)
		nBytes++;
	return nBytes;
}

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

// The bytes the column's buffer holds for the current row.
AFX_FIELD_VALUE ValueOf(const AFX_BOUND_COLUMN& column)
{
	AFX_FIELD_VALUE value = { column.Text(), -1 };
	if (!column.IsNull())
		value.nLength = column.nCType == SQL_C_CHAR ? column.TextLength() : AfxDbFixedSize(column.nCType);
	return value;
}

} // namespace

void CKeptRows::Clear()
{
	m_rows.clear();
	if (m_blocks.size() > 1)
		m_blocks.resize(1);
	if (!m_blocks.empty())
		m_blocks.front().clear();
}

// A block is never filled past its capacity, so its bytes never move.
char* CKeptRows::Room(size_t nBytes)
{
	if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < nBytes)
	{
		m_blocks.push_back(std::vector<char>());
		m_blocks.back().reserve(nBytes > kBlockBytes ? nBytes : kBlockBytes);
	}
	std::vector<char>& block = m_blocks.back();
	const size_t nStart = block.size();
	block.resize(nStart + nBytes);
	return block.data() + nStart;
}

void CKeptRows::Add(const std::vector<AFX_BOUND_COLUMN>& columns)
{
	size_t nBytes = 0;
	for (const AFX_BOUND_COLUMN& column : columns)
	{
		const AFX_FIELD_VALUE value = ValueOf(column);
		nBytes += LengthBytes((size_t)(value.nLength + 1)) + (value.IsNull() ? 0 : value.nLength);
	}
	char* p = Room(nBytes);
	m_rows.push_back(p);
	for (const AFX_BOUND_COLUMN& column : columns)
	{
		const AFX_FIELD_VALUE value = ValueOf(column);
		p = PutLength(p, (size_t)(value.nLength + 1));
		if (value.nLength > 0)
		{
			memcpy(p, value.pData, value.nLength);
			p += value.nLength;
		}
	}
	ASSERT(p == m_rows.back() + nBytes);
}

void CKeptRows::Read(long nRow, std::vector<AFX_FIELD_VALUE>& values) const
{
	ASSERT(nRow >= 0 && nRow < GetCount());
	const char* p = m_rows[nRow];
	for (AFX_FIELD_VALUE& value : values)
	{
		size_t nCode;
		p = GetLength(p, nCode);
		value.pData = p;
		value.nLength = (int)nCode - 1;
		if (nCode > 0)
			p += nCode - 1;
	}
}
