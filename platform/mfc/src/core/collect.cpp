// Arrays, lists and maps.
#include "afximpl.h"
#include <stdlib.h>

// Blocks of list nodes and map associations, freed all at once.
struct CPlex
{
    // Blocks are chained newest first; the owner keeps just the head pointer.
    CPlex* pNext;
    // The elements start right behind the header, so this + 1 steps over exactly one CPlex.
    void* data() { return this + 1; }

    // Allocates one block for nMax elements of cbElement bytes and pushes it on the chain. The
    // elements are not initialised; NewNode and NewAssoc thread them into a free list. When malloc
    // fails, the exception leaves before pHead is changed.
    static CPlex* Create(CPlex*& pHead, UINT nMax, UINT cbElement)
    {
        CPlex* p = (CPlex*)malloc(sizeof(CPlex) + nMax * cbElement);
        if (p == NULL)
            AfxThrowMemoryException();
        p->pNext = pHead;
        pHead = p;
        return p;
    }

    // Leaves pHead NULL, so a second call finds nothing to do.
    static void FreeChain(CPlex*& pHead)
    {
        while (pHead != NULL) {
            // The link has to be read before free, since it lies in the block being freed.
            CPlex* pNext = pHead->pNext;
            free(pHead);
            pHead = pNext;
        }
    }
};

IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)

// CPtrList

IMPLEMENT_DYNAMIC(CPtrList, CObject)

CPtrList::CPtrList(int nBlockSize)
    : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0), m_pNodeFree(NULL), m_pBlocks(NULL),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

// Frees the nodes; the objects that the stored pointers refer to are left to their owner.
CPtrList::~CPtrList()
{
    RemoveAll();
}

// Drops the blocks without walking the nodes. Used and free nodes share those blocks, so the free
// list has to be reset together with head and tail. Every POSITION handed out before is invalid
// afterwards.
void CPtrList::RemoveAll()
{
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = NULL;
    CPlex::FreeChain(m_pBlocks);
}

// Takes a node from the free list, first refilling the list from a new block when it is empty.
// Only the new node's own links are set here; the caller must join the neighbours and update head
// or tail.
CPtrList::CNode* CPtrList::NewNode(CNode* pPrev, CNode* pNext)
{
    if (m_pNodeFree == NULL) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, m_nBlockSize, sizeof(CNode));
        CNode* pNode = (CNode*)pNewBlock->data();
        // Running downwards leaves pNode[0] at the front, so a block of 10 is handed out in the
        // order 0, 1, 2 and so on.
        for (int i = m_nBlockSize - 1; i >= 0; i--) {
            pNode[i].pNext = m_pNodeFree;
            m_pNodeFree = &pNode[i];
        }
    }
    CNode* pNode = m_pNodeFree;
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    pNode->data = NULL;
    m_nCount++;
    return pNode;
}

// Puts the node on the free list for reuse. When the count falls to zero, RemoveAll gives back the
// blocks, this node included, so callers must unlink the node and save its data first and not
// touch it afterwards.
void CPtrList::FreeNode(CNode* pNode)
{
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    if (--m_nCount == 0)
        RemoveAll();
}

// With an empty list the new node becomes the tail as well.
POSITION CPtrList::AddHead(void* newElement)
{
    CNode* pNewNode = NewNode(NULL, m_pNodeHead);
    pNewNode->data = newElement;
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return (POSITION)pNewNode;
}

POSITION CPtrList::AddTail(void* newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, NULL);
    pNewNode->data = newElement;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return (POSITION)pNewNode;
}

// Walks the other list from its tail so that its order survives: adding A, B in front of X, Y
// inserts B, then A, and gives A, B, X, Y.
void CPtrList::AddHead(CPtrList* pNewList)
{
    for (POSITION pos = pNewList->GetTailPosition(); pos != NULL;)
        AddHead(pNewList->GetPrev(pos));
}

void CPtrList::AddTail(CPtrList* pNewList)
{
    for (POSITION pos = pNewList->GetHeadPosition(); pos != NULL;)
        AddTail(pNewList->GetNext(pos));
}

// The list must not be empty. The value is saved before FreeNode, which may free the memory of the
// node.
void* CPtrList::RemoveHead()
{
    ASSERT(m_pNodeHead != NULL);
    CNode* pOldNode = m_pNodeHead;
    void* returnValue = pOldNode->data;
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = NULL;
    else
        m_pNodeTail = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

void* CPtrList::RemoveTail()
{
    ASSERT(m_pNodeTail != NULL);
    CNode* pOldNode = m_pNodeTail;
    void* returnValue = pOldNode->data;
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = NULL;
    else
        m_pNodeHead = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

// Returns the element at rPosition and moves rPosition on, to NULL after the last one. rPosition
// must not be NULL on entry. The result is a reference, so the caller can overwrite the stored
// pointer.
void*& CPtrList::GetNext(POSITION& rPosition)
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pNext;
    return pNode->data;
}

void* CPtrList::GetNext(POSITION& rPosition) const
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pNext;
    return pNode->data;
}

// The mirror of GetNext: rPosition becomes NULL once the head has been returned.
void*& CPtrList::GetPrev(POSITION& rPosition)
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pPrev;
    return pNode->data;
}

void* CPtrList::GetPrev(POSITION& rPosition) const
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pPrev;
    return pNode->data;
}

// The position must belong to a node still in this list. A sole node is both head and tail, so
// both tests take their first branch and the list ends up empty.
void CPtrList::RemoveAt(POSITION position)
{
    ASSERT(position != NULL);
    CNode* pOldNode = (CNode*)position;
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

// A NULL position means the front of the list.
POSITION CPtrList::InsertBefore(POSITION position, void* newElement)
{
    if (position == NULL)
        return AddHead(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
    pNewNode->data = newElement;
    if (pOldNode->pPrev != NULL)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    // Set last, because the test above still needs the old predecessor.
    pOldNode->pPrev = pNewNode;
    return (POSITION)pNewNode;
}

// A NULL position means the end of the list.
POSITION CPtrList::InsertAfter(POSITION position, void* newElement)
{
    if (position == NULL)
        return AddTail(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
    pNewNode->data = newElement;
    if (pOldNode->pNext != NULL)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return (POSITION)pNewNode;
}

// Compares the pointers themselves, not what they point to. The search begins behind startAfter,
// so passing the last hit back finds the next duplicate.
POSITION CPtrList::Find(void* searchValue, POSITION startAfter) const
{
    CNode* pNode = startAfter == NULL ? m_pNodeHead : ((CNode*)startAfter)->pNext;
    for (; pNode != NULL; pNode = pNode->pNext) {
        if (pNode->data == searchValue)
            return (POSITION)pNode;
    }
    return NULL;
}

// Walks from the head, so the cost grows with nIndex. With three elements, 0 to 2 are valid and 3
// gives NULL.
POSITION CPtrList::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    CNode* pNode = m_pNodeHead;
    while (nIndex--)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

// CMapPtrToPtr

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

CMapPtrToPtr::CMapPtrToPtr(int nBlockSize)
    : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

CMapPtrToPtr::~CMapPtrToPtr()
{
    RemoveAll();
}

// Drops the low four bits, which tend to be equal in aligned addresses. With 17 buckets, 0x1000
// gives 256 and bucket 1, and 0x1010 gives 257 and bucket 2.
UINT CMapPtrToPtr::HashKey(void* key) const
{
    return (UINT)(((UINT_PTR)key) >> 4);
}

// Replaces the table without moving existing associations, so it belongs to an empty map. Without
// bAllocNow just the size is recorded, and operator[] allocates the table at the first insertion.
void CMapPtrToPtr::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    free(m_pHashTable);
    m_pHashTable = NULL;
    if (bAllocNow) {
        m_pHashTable = (CAssoc**)calloc(nHashSize, sizeof(CAssoc*));
        if (m_pHashTable == NULL)
            AfxThrowMemoryException();
    }
    m_nHashTableSize = nHashSize;
}

// The table size is kept, so a map that is filled again uses the same number of buckets.
void CMapPtrToPtr::RemoveAll()
{
    free(m_pHashTable);
    m_pHashTable = NULL;
    m_nCount = 0;
    m_pFreeList = NULL;
    CPlex::FreeChain(m_pBlocks);
}

// Works like CPtrList::NewNode. The result's pNext still points into the free list until the
// caller links it into a bucket.
CMapPtrToPtr::CAssoc* CMapPtrToPtr::NewAssoc()
{
    if (m_pFreeList == NULL) {
        CPlex* newBlock = CPlex::Create(m_pBlocks, m_nBlockSize, sizeof(CAssoc));
        CAssoc* pAssoc = (CAssoc*)newBlock->data();
        for (int i = m_nBlockSize - 1; i >= 0; i--) {
            pAssoc[i].pNext = m_pFreeList;
            m_pFreeList = &pAssoc[i];
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    m_nCount++;
    pAssoc->key = NULL;
    pAssoc->value = NULL;
    return pAssoc;
}

// Removing the last association also frees the hash table, so callers must not use bucket pointers
// after this call.
void CMapPtrToPtr::FreeAssoc(CAssoc* pAssoc)
{
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    if (--m_nCount == 0)
        RemoveAll();
}

// Sets nHash even when there is no table yet, because operator[] needs the bucket number after it
// has created one.
CMapPtrToPtr::CAssoc* CMapPtrToPtr::GetAssocAt(void* key, UINT& nHash) const
{
    nHash = HashKey(key) % m_nHashTableSize;
    if (m_pHashTable == NULL)
        return NULL;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (pAssoc->key == key)
            return pAssoc;
    }
    return NULL;
}

// On FALSE rValue keeps its former content.
BOOL CMapPtrToPtr::Lookup(void* key, void*& rValue) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

// Inserts a missing key with a NULL value, so even reading through it can grow the map; Lookup
// tests for a key without that effect.
void*& CMapPtrToPtr::operator[](void* key)
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL) {
        if (m_pHashTable == NULL)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->key = key;
        // New associations go to the front of their bucket's chain.
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value;
}

BOOL CMapPtrToPtr::RemoveKey(void* key)
{
    if (m_pHashTable == NULL)
        return FALSE;
    // Points at the link that leads to the current association, either the bucket slot or the
    // pNext before it, so the first entry needs no special case.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (pAssoc->key == key) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

// Returns the pair at rNextPosition and finds its successor in advance; NULL marks the end. The
// map must not be empty when started with BEFORE_START_POSITION. Since the successor is already
// known, the pair just returned may be removed before the next call.
void CMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const
{
    CAssoc* pAssocRet = (CAssoc*)rNextPosition;
    if (pAssocRet == (CAssoc*)BEFORE_START_POSITION) {
        pAssocRet = NULL;
        for (UINT nBucket = 0; nBucket < m_nHashTableSize && pAssocRet == NULL; nBucket++)
            pAssocRet = m_pHashTable[nBucket];
    }
    CAssoc* pAssocNext = pAssocRet->pNext;
    if (pAssocNext == NULL) {
        // The chain is used up, so the search goes on in the bucket after the one this key hashes
        // to.
        for (UINT nBucket = (HashKey(pAssocRet->key) % m_nHashTableSize) + 1;
             nBucket < m_nHashTableSize && pAssocNext == NULL; nBucket++)
            pAssocNext = m_pHashTable[nBucket];
    }
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}
