// Stacks, queues and priority queues: growable arrays of values owned by the structure.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

// Operations that give an element give a pointer to its slot: copy it out before the structure
// changes again. Storage grows 16 slots at a time and new slots read as real 0.

class CDsStack {
public:
    CDsStack() = default;
    virtual ~CDsStack();
    CDsStack(const CDsStack&) = delete;
    CDsStack& operator=(const CDsStack&) = delete;

    void Push(const DynValue& value);
    DynValue* Pop();
    DynValue* Top();
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    void Clear();
    void Copy(const CDsStack* source);
    void Write(char** outText) const;
    bool Read(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    DynValue* m_elements = nullptr;   // element m_count - 1 is the top
};

class CDsQueue {
public:
    CDsQueue() = default;
    virtual ~CDsQueue();
    CDsQueue(const CDsQueue&) = delete;
    CDsQueue& operator=(const CDsQueue&) = delete;

    void Enqueue(const DynValue& value);
    DynValue* Dequeue();
    DynValue* Head();
    DynValue* Tail();
    bool Empty() const { return m_head == m_tail; }
    int32_t Size() const { return m_tail - m_head; }
    void Clear();
    void Copy(const CDsQueue* source);
    void Write(char** outText) const;
    bool Read(const char* text, bool legacy);

    int32_t m_tail = 0;       // slots written so far
    int32_t m_head = 0;       // next slot to take
    int32_t m_capacity = 0;
    DynValue* m_elements = nullptr;
};

class CDsPriority {
public:
    CDsPriority() = default;
    virtual ~CDsPriority();
    CDsPriority(const CDsPriority&) = delete;
    CDsPriority& operator=(const CDsPriority&) = delete;

    void Add(const DynValue& value, const DynValue& priority);
    void ChangePriority(const DynValue& value, const DynValue& priority);
    DynValue* FindPriority(const DynValue& value);
    void DeleteValue(const DynValue& value);
    // The out value becomes real 0 first (callers pass a fresh one), then the value removed.
    void DeleteMin(DynValue& out);
    void DeleteMax(DynValue& out);
    DynValue* FindMin();
    DynValue* FindMax();
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    void Clear();
    void Copy(const CDsPriority* source);
    void Write(char** outText) const;
    bool Read(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    DynValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    DynValue* m_priorities = nullptr;

private:
    int32_t Find(const DynValue& value) const;
    int32_t Best(bool highest) const;
    void RemoveBest(DynValue& out, bool highest);
};
