// Stacks, queues and priority queues: storage, growth, compaction and the priority search.
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"

#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Colour.h"

namespace {

constexpr int32_t kGrowth = 16;

void ReleaseSlots(DynValue* values, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i)
        Ds_Release(values[i]);
}

// Makes `values` (capacity *capacity) a slot-for-slot copy of the source's storage.
void CopySlots(DynValue*& values, int32_t* capacity, const DynValue* source, int32_t sourceCapacity)
{
    Ds_FitSlots(values, *capacity, sourceCapacity);
    for (int32_t i = 0; i < sourceCapacity; ++i)
        Ds_Store(values[i], source[i]);
}

// Room for a value in slot `used`, growing kGrowth slots at a time.
void MakeRoom(DynValue*& values, int32_t& capacity, int32_t used)
{
    if (used >= capacity) {
        Ds_GrowSlots(values, capacity, used + kGrowth);
        capacity = used + kGrowth;
    }
}

void FreeSlots(DynValue*& values, int32_t* capacity)
{
    ReleaseSlots(values, 0, *capacity);
    *capacity = 0;
    MEM_FREE(values);
    values = nullptr;
}

} // namespace

// ---- stacks

CDsStack::~CDsStack()
{
    Clear();
}

void CDsStack::Push(const DynValue& value)
{
    MakeRoom(m_elements, m_capacity, m_count);
    Ds_Store(m_elements[m_count], value);
    ++m_count;
}

DynValue* CDsStack::Pop()
{
    if (m_count == 0)
        return nullptr;
    --m_count;
    return &m_elements[m_count];
}

DynValue* CDsStack::Top()
{
    return m_count == 0 ? nullptr : &m_elements[m_count - 1];
}

void CDsStack::Clear()
{
    // Popped slots still hold their values until overwritten, so release the whole storage.
    m_count = 0;
    FreeSlots(m_elements, &m_capacity);
}

void CDsStack::Copy(const CDsStack* source)
{
    if (Ds_CopyDone(*this, source))
        return;
    m_count = source->m_count;
    CopySlots(m_elements, &m_capacity, source->m_elements, source->m_capacity);
}

// ---- queues

CDsQueue::~CDsQueue()
{
    ReleaseSlots(m_elements, 0, m_capacity);
    MEM_FREE(m_elements);
}

void CDsQueue::Enqueue(const DynValue& value)
{
    MakeRoom(m_elements, m_capacity, m_tail);
    Ds_Store(m_elements[m_tail], value);
    ++m_tail;
}

DynValue* CDsQueue::Dequeue()
{
    if (m_head == m_tail)
        return nullptr;
    int32_t h = m_head;
    m_head = h + 1;
    // Move the live slots down once the dead prefix is long and at least half of what was
    // written. The copies end below slot h, which still holds the value being given.
    if (h >= 16 && h >= m_tail / 2) {
        int32_t live = m_tail - h - 1;
        for (int32_t i = 0; i < live; ++i)
            Ds_Store(m_elements[i], m_elements[h + 1 + i]);
        m_tail = live;
        m_head = 0;
    }
    return &m_elements[h];
}

DynValue* CDsQueue::Head()
{
    return m_head == m_tail ? nullptr : &m_elements[m_head];
}

DynValue* CDsQueue::Tail()
{
    return m_head == m_tail ? nullptr : &m_elements[m_tail - 1];
}

void CDsQueue::Clear()
{
    // The storage block stays for the next enqueue.
    m_head = 0;
    m_tail = 0;
    ReleaseSlots(m_elements, 0, m_capacity);
    m_capacity = 0;
}

void CDsQueue::Copy(const CDsQueue* source)
{
    if (Ds_CopyDone(*this, source))
        return;
    m_tail = source->m_tail;
    m_head = source->m_head;
    CopySlots(m_elements, &m_capacity, source->m_elements, source->m_capacity);
}

// ---- priority queues

CDsPriority::~CDsPriority()
{
    Clear();
}

void CDsPriority::Add(const DynValue& value, const DynValue& priority)
{
    if (m_count >= m_valueCapacity || m_count >= m_priorityCapacity) {
        Ds_GrowSlots(m_values, m_valueCapacity, m_count + kGrowth);
        Ds_GrowSlots(m_priorities, m_priorityCapacity, m_count + kGrowth);
        m_valueCapacity = m_count + kGrowth;
        m_priorityCapacity = m_count + kGrowth;
    }
    Ds_Store(m_values[m_count], value);
    Ds_Store(m_priorities[m_count], priority);
    ++m_count;
}

int32_t CDsPriority::Find(const DynValue& value) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (DynValue_Compare(m_values[i], value, false, DsPrecision) == 0)
            return i;
    return -1;
}

void CDsPriority::ChangePriority(const DynValue& value, const DynValue& priority)
{
    int32_t i = Find(value);
    if (i >= 0)
        Ds_Store(m_priorities[i], priority);
}

DynValue* CDsPriority::FindPriority(const DynValue& value)
{
    int32_t i = Find(value);
    return i >= 0 ? &m_priorities[i] : nullptr;
}

void CDsPriority::DeleteValue(const DynValue& value)
{
    int32_t i = Find(value);
    if (i < 0)
        return;
    int32_t last = m_count - 1;
    Ds_Release(m_values[i]);
    Ds_Release(m_priorities[i]);
    if (i != last) {
        // The last slot keeps its own references until it is reused or cleared.
        m_values[i].InitCopy(m_values[last]);
        m_priorities[i].InitCopy(m_priorities[last]);
    }
    --m_count;
}

int32_t CDsPriority::Best(bool highest) const
{
    // Ties go to the entry that comes first in storage order.
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        int32_t c = DynValue_Compare(m_priorities[i], m_priorities[best], false, DsPrecision);
        if (highest ? c > 0 : c < 0)
            best = i;
    }
    return best;
}

void CDsPriority::RemoveBest(DynValue& out, bool highest)
{
    out = DynValue_Real(0);
    if (m_count == 0)
        return;
    int32_t best = Best(highest);
    int32_t last = m_count - 1;
    out.Assign(m_values[best]);
    Ds_Release(m_values[best]);
    Ds_Release(m_priorities[best]);
    if (best != last) {
        Ds_MoveBits(m_values[best], m_values[last]);
        Ds_MoveBits(m_priorities[best], m_priorities[last]);
    }
    m_values[last] = DynValue_Real(0);
    m_priorities[last] = DynValue_Real(0);
    --m_count;
}

void CDsPriority::DeleteMin(DynValue& out)
{
    RemoveBest(out, false);
}

void CDsPriority::DeleteMax(DynValue& out)
{
    RemoveBest(out, true);
}

DynValue* CDsPriority::FindMin()
{
    return m_count == 0 ? nullptr : &m_values[Best(false)];
}

DynValue* CDsPriority::FindMax()
{
    return m_count == 0 ? nullptr : &m_values[Best(true)];
}

void CDsPriority::Clear()
{
    m_count = 0;
    FreeSlots(m_values, &m_valueCapacity);
    FreeSlots(m_priorities, &m_priorityCapacity);
}

void CDsPriority::Copy(const CDsPriority* source)
{
    if (Ds_CopyDone(*this, source))
        return;
    m_count = source->m_count;
    CopySlots(m_values, &m_valueCapacity, source->m_values, source->m_valueCapacity);
    CopySlots(m_priorities, &m_priorityCapacity, source->m_priorities, source->m_priorityCapacity);
}
