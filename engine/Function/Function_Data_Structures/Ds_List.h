// Lists: growable arrays of values whose elements may own nested maps and lists through marks.
#pragma once

#include "engine/Code/Code_Value.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

    // Appends a copy. An unmarked number into storage that holds no references is the common case
    // and stays inline: the slot it lands in holds nothing to release, so it is not even read.
    // Growth and every other kind go out of line.
    void Add(const DynValue& value)
    {
        if (!AddQuick(value))
            AddOther(value);
    }
    // That common case alone: false, with nothing done, for anything else.
    bool AddQuick(const DynValue& value)
    {
        const int32_t n = m_count;
        if (n >= m_quickLimit || (value.kind != KIND_REAL && value.kind != KIND_BOOL))
            return false;
        m_elements[n].CopyBits(value);
        m_count = n + 1;
        return true;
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
    const DynValue* GetItem(int32_t position) const;
    // Marks the element at position as owning a nested structure; null when there is none.
    const DynValue* Mark(int32_t position, uint32_t mark);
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
    // Clear while no slot of the storage, in the list or past it, has held a reference or a mark
    // since the storage was made: nothing then needs releasing, destroying or relinking, so the
    // destructor, growth and appends skip their walks and slot reads.
    bool m_holdsReferences = false;

private:
    // The capacity while the storage holds no references, else 0: the one bound the inline
    // append checks. Brought up to date wherever the capacity or m_holdsReferences changes.
    int32_t m_quickLimit = 0;
    void UpdateQuickLimit() { m_quickLimit = m_holdsReferences ? 0 : m_capacity; }
    // Every value from outside enters the storage through Store, or is seen by Note first.
    void Note(const DynValue& value)
    {
        if (value.IsReferenceKind() || (value.kind & DS_MARKS)) {
            m_holdsReferences = true;
            m_quickLimit = 0;
        }
    }
    void Store(DynValue& slot, const DynValue& value)
    {
        Note(value);
        Ds_Store(slot, value);
    }
    void AddOther(const DynValue& value);
    void Grow(int32_t capacity);
};
