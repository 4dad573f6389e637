// Lists: growable arrays of values whose elements may own nested maps and lists through marks.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

class CDsList {
public:
    CDsList() = default;
    // Clears (destroying marked nested structures) and frees the storage.
    virtual ~CDsList();
    CDsList(const CDsList&) = delete;
    CDsList& operator=(const CDsList&) = delete;
    // Lists are many and small: their records come from the memory manager's pools.
    static void* operator new(size_t size);
    static void operator delete(void* pointer);

    // Appends a copy. A number into storage that holds none of its own references is the common
    // case and stays inline; growth and every other kind go out of line.
    void Add(const DynValue& value)
    {
        if (m_count < m_capacity && value.IsNumber()) {
            DynValue& slot = m_elements[m_count];
            if (!slot.IsReferenceKind()) {
                slot.CopyBits(value);
                ++m_count;
                return;
            }
        }
        AddOther(value);
    }
    // Room for this many elements without another move.
    void Reserve(int32_t elements)
    {
        if (elements > m_capacity)
            Grow(elements);
    }
    // Inserts before position 0 to count; other positions do nothing.
    void Insert(int32_t position, const DynValue& value);
    // Stores at position, extending the list past its end; a negative position is a fatal error.
    // The old element is copied (marks included) into oldValue when one is given.
    DynValue* Set(int32_t position, const DynValue& value, DynValue* oldValue);
    void Replace(int32_t position, const DynValue& value);
    void Delete(int32_t position);
    DynValue* GetItem(int32_t position);
    int32_t FindIndex(const DynValue& value) const;
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    void Sort(bool ascending);
    void Shuffle();
    // Destroys the structures that marked elements own, releases every element; count 0.
    void Clear();
    // Becomes a copy of the source; marked elements get copies of their nested structures.
    void Copy(const CDsList* source);
    void Write(char** outText) const;
    bool Read(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    DynValue* m_elements = nullptr;
    // Set while the list is being cleared or copied: marks that lead back to it are not followed.
    mutable bool m_busy = false;

private:
    void AddOther(const DynValue& value);
    void Grow(int32_t capacity);
};
