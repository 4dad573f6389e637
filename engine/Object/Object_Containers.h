// The two containers the object module stands on: a chained hash table with integer keys (object
// types by index, instances by id) and a doubly linked list of pointers (instance lists).
#pragma once

#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdint>

// Chained hash table of T pointers with int32 keys. A key's bucket is key & mask; insertion appends
// at the tail of the bucket, lookup takes the first equal key from the bucket's head. The table
// holds the pointers only: deleting the values is the owner's business.
template <typename T>
class CHashTable {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    // bucketCount must be a power of two.
    explicit CHashTable(int32_t bucketCount)
    {
        mask = bucketCount - 1;
        buckets = static_cast<Bucket*>(MemoryManager_Alloc(sizeof(Bucket) * size_t(bucketCount), kTag, __LINE__, true));
    }
    ~CHashTable()
    {
        Clear();
        MEM_FREE(buckets);
    }
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    void Insert(int32_t key, T* value)
    {
        Node* node = static_cast<Node*>(MemoryManager_Alloc(sizeof(Node), kTag, __LINE__, true));
        node->key = key;
        node->value = value;
        Bucket& bucket = buckets[key & mask];
        node->previous = bucket.last;
        if (bucket.last)
            bucket.last->next = node;
        else
            bucket.first = node;
        bucket.last = node;
        ++count;
    }

    Node* FindNode(int32_t key) const
    {
        for (Node* node = buckets[key & mask].first; node; node = node->next) {
            if (node->key == key)
                return node;
        }
        return nullptr;
    }

    T* Find(int32_t key) const
    {
        Node* node = FindNode(key);
        return node ? node->value : nullptr;
    }

    // Unlinks and frees one node; its value is left to the caller.
    void Unlink(Node* node)
    {
        Bucket& bucket = buckets[node->key & mask];
        if (node->previous)
            node->previous->next = node->next;
        else
            bucket.first = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            bucket.last = node->previous;
        MEM_FREE(node);
        --count;
    }

    // Removes the first node of the key and answers its value (null when there was none).
    T* Remove(int32_t key)
    {
        Node* node = FindNode(key);
        if (!node)
            return nullptr;
        T* value = node->value;
        Unlink(node);
        return value;
    }

    // Frees every node (not the values).
    void Clear()
    {
        for (int32_t b = 0; b <= mask; ++b) {
            Node* node = buckets[b].first;
            while (node) {
                Node* next = node->next;
                MEM_FREE(node);
                node = next;
            }
            buckets[b].first = buckets[b].last = nullptr;
        }
        count = 0;
    }

    // Visits every value in bucket order, each bucket from its first node. The visitor may not
    // change the table.
    template <typename F>
    void ForEach(F&& visit) const
    {
        for (int32_t b = 0; b <= mask; ++b) {
            for (Node* node = buckets[b].first; node; node = node->next)
                visit(node->key, node->value);
        }
    }

    Bucket* buckets = nullptr;
    int32_t mask = 0;
    int32_t count = 0;

private:
    static constexpr const char* kTag = "../Platform/Hash";
};

// Doubly linked list of T pointers whose nodes belong to the items (an instance carries one node for
// each list it stands in), so that removal is O(1). A node knows its list; an unlinked one has none.
template <typename T>
class SLinkedList {
public:
    struct Node {
        Node* next;
        Node* previous;
        T* item;
        SLinkedList* list;      // the list it stands in, null when unlinked

        bool Linked() const { return list != nullptr; }
    };

    SLinkedList() = default;
    ~SLinkedList() { Clear(); }
    SLinkedList(const SLinkedList&) = delete;
    SLinkedList& operator=(const SLinkedList&) = delete;

    // Links the caller's node at the tail; a node standing in a list leaves it first.
    void Append(Node* node, T* item)
    {
        if (node->list)
            node->list->Remove(node);
        node->item = item;
        node->list = this;
        node->next = nullptr;
        node->previous = tail;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
    }

    // Unlinks a node of this list.
    void Remove(Node* node)
    {
        if (node->previous)
            node->previous->next = node->next;
        else
            head = node->next;
        if (node->next)
            node->next->previous = node->previous;
        else
            tail = node->previous;
        node->next = node->previous = nullptr;
        node->list = nullptr;
        --count;
    }

    bool Contains(const T* item) const
    {
        for (Node* node = head; node; node = node->next) {
            if (node->item == item)
                return true;
        }
        return false;
    }

    // Unlinks every node (the nodes stay with their owners).
    void Clear()
    {
        Node* node = head;
        while (node) {
            Node* next = node->next;
            node->next = node->previous = nullptr;
            node->list = nullptr;
            node = next;
        }
        head = tail = nullptr;
        count = 0;
    }

    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;
};
