// Lists: growth, insertion and deletion, the insertion sort, shuffling, nested destruction and copies.
#include "engine/Function/Function_Data_Structures/Ds_List.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"
#include "engine/Support/Support_Random.h"

CDsList::~CDsList()
{
    if (m_holdsReferences) {
        // Elements' references are released in one pass with nothing written back. The first mark
        // hands the list to Clear, which walks it from the start (what was released here already
        // reads as undefined).
        const int32_t used = m_count;
        int32_t i = 0;
        for (; i < used; ++i) {
            DynValue& element = m_elements[i];
            if (element.kind & DS_MARKS)
                break;
            if (element.IsReferenceKind())
                Ds_Release(element);
        }
        if (i < used)
            Clear();
        // Storage past the list may still hold references of its own.
        for (i = used; i < m_capacity; ++i)
            m_elements[i].Destroy();
    }
    MEM_FREE(m_elements);
}

void* CDsList::operator new(size_t size)
{
    return MEM_ALLOC_UNCLEARED(size);
}

void CDsList::operator delete(void* pointer)
{
    MEM_FREE(pointer);
}

void CDsList::Grow(int32_t capacity)
{
    // Without references there is no array whose owner link could point into the old block.
    if (m_holdsReferences)
        Ds_GrowSlots(m_elements, m_capacity, capacity);
    else
        MEM_GROW(m_elements, size_t(capacity) * sizeof(DynValue));
    m_capacity = capacity;
    UpdateQuickLimit();
}

void CDsList::AddOther(const DynValue& value)
{
    // Appending is the common way to fill a list: doubling keeps each append O(1) on average,
    // and only the new half of the storage is cleared.
    if (m_count >= m_capacity)
        Grow(m_count + (m_capacity > 16 ? m_capacity : 16));
    Store(m_elements[m_count], value);
    ++m_count;
}

void CDsList::Insert(int32_t position, const DynValue& value)
{
    if (position < 0 || position > m_count)
        return;
    // Copy first: the value may live in this list's storage, which moves below.
    DynValue copy;
    copy.InitCopy(value);
    Note(copy);
    if (m_count >= m_capacity)
        Grow(m_count + 16);
    Ds_MoveRange(&m_elements[position + 1], &m_elements[position], m_count - position);
    Ds_MoveBits(m_elements[position], copy);
    ++m_count;
}

DynValue* CDsList::Set(int32_t position, const DynValue& value, DynValue* oldValue)
{
    if (position < 0) {
        Error_Fatal("DS_LIST index is negative (%d)\n", position);
        return nullptr;
    }
    if (position >= m_count)
        m_count = position + 1;   // skipped slots join the list as storage holds them
    if (m_count >= m_capacity)
        Grow(m_count + 16);
    if (oldValue)
        oldValue->Assign(m_elements[position]);
    Store(m_elements[position], value);
    return oldValue;
}

void CDsList::Replace(int32_t position, const DynValue& value)
{
    if (position < 0 || position >= m_count)
        return;
    Store(m_elements[position], value);
}

void CDsList::Delete(int32_t position)
{
    if (position < 0 || position >= m_count)
        return;
    Ds_Release(m_elements[position]);
    Ds_MoveRange(&m_elements[position], &m_elements[position + 1], m_count - position - 1);
    m_elements[m_count - 1] = DynValue_Real(0);
    --m_count;
}

const DynValue* CDsList::GetItem(int32_t position) const
{
    if (position < 0 || position >= m_count)
        return nullptr;
    return &m_elements[position];
}

const DynValue* CDsList::Mark(int32_t position, uint32_t mark)
{
    if (position < 0 || position >= m_count)
        return nullptr;
    m_holdsReferences = true;
    UpdateQuickLimit();
    m_elements[position].kind |= mark;
    return &m_elements[position];
}

int32_t CDsList::FindIndex(const DynValue& value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (DynValue_Compare(m_elements[i], value, false, DsPrecision) == 0)
            return i;
    return -1;
}

void CDsList::Sort(bool ascending)
{
    // Insertion sort: ascending is stable; descending swaps equal neighbours too, so it
    // reverses runs of equal elements.
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j > 0; --j) {
            int32_t c = DynValue_Compare(m_elements[j - 1], m_elements[j], false, DsPrecision);
            if (ascending ? c <= 0 : c > 0)
                break;
            Ds_SwapBits(m_elements[j - 1], m_elements[j]);
        }
    }
}

void CDsList::Shuffle()
{
    if (m_count == 0)
        return;
    for (int64_t n = int64_t(m_count) * 8; n > 0; --n) {
        uint32_t a = Random_Int(m_count);
        uint32_t b = Random_Int(m_count);
        Ds_SwapBits(m_elements[a], m_elements[b]);
    }
}

void CDsList::Clear()
{
    DsMutexGuard lock;
    bool wasBusy = m_busy;
    m_busy = true;
    for (int32_t i = 0; i < m_count; ++i) {
        DynValue& element = m_elements[i];
        uint32_t marks = element.kind & DS_MARKS;
        if (marks) {
            int32_t handle = DynValue_ToInt32(element);
            if (marks & DS_MARK_MAP)
                DsMap_DestroyNested(handle);
            else
                DsList_DestroyNested(handle);
            element.kind &= KIND_MASK;
        }
        Ds_Release(element);
    }
    m_count = 0;
    m_busy = wasBusy;
}

void CDsList::Copy(const CDsList* source)
{
    if (Ds_CopyDone(*this, source))
        return;
    DsMutexGuard lock;   // nested copies reach into the map table
    bool wasBusy = source->m_busy;
    source->m_busy = true;
    Ds_FitSlots(m_elements, m_capacity, source->m_capacity);
    UpdateQuickLimit();
    m_count = source->m_count;
    for (int32_t i = 0; i < m_capacity; ++i) {
        const DynValue& from = source->m_elements[i];
        uint32_t marks = from.kind & DS_MARKS;
        if (i >= source->m_count || !marks) {
            Store(m_elements[i], from);
            continue;
        }
        // Two lists must never own one nested structure: the first to go would free it and
        // leave the other naming a handle that a new structure may take.
        int32_t handle = DynValue_ToInt32(from);
        int32_t copy = (marks & DS_MARK_MAP) ? DsMap_CopyNested(handle) : DsList_CopyNested(handle);
        if (copy >= 0) {
            DynValue marked = DynValue_Real(copy);
            marked.kind |= (marks & DS_MARK_MAP) ? DS_MARK_MAP : DS_MARK_LIST;
            Store(m_elements[i], marked);
        } else {
            Store(m_elements[i], from);
            m_elements[i].kind &= KIND_MASK;
        }
    }
    source->m_busy = wasBusy;
}
