// CHashMap: the engine's small fast map. Open addressing with Robin Hood displacement over a
// power-of-two slot array that doubles before an insertion once more than 80% of it is used.
// Keys are hashed with CHashMapCalculateHash and then compared themselves (strings by
// content), so two keys with the same hash stay two entries.
//
// The map does not own its keys: a char const* key must outlive its entry.
// K and V are copied bytewise (trivially copyable types only).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

// MurmurHash3, x86 32-bit variant, of len bytes.
uint32_t MurmurHash3_x86_32(const void* data, int len, uint32_t seed);

// The hash of a map key; only the specialisations below exist.
template <typename K>
uint32_t CHashMapCalculateHash(K key);

// An int key hashes to key + 1.
template <>
inline uint32_t CHashMapCalculateHash<int>(int key)
{
    return static_cast<uint32_t>(key) + 1u;
}

// A string key hashes to MurmurHash3 (x86, 32-bit, seed 0) of its bytes; null hashes as "".
template <>
uint32_t CHashMapCalculateHash<const char*>(const char* key);

// Key equality after a hash match; strings compare by content.
template <typename K>
inline bool CHashMapKeysEqual(const K& a, const K& b)
{
    return a == b;
}

template <>
inline bool CHashMapKeysEqual<const char*>(const char* const& a, const char* const& b)
{
    return a == b || (a != nullptr && b != nullptr && strcmp(a, b) == 0);
}

template <typename K, typename V, int N>
class CHashMap {
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>,
                  "CHashMap moves its elements bytewise");
    static_assert(N >= 0 && N < 30, "initial size exponent out of range");

public:
    // One slot; hash 0 marks it empty, a stored hash never has its top bit set.
    struct Element {
        K key;
        V value;
        uint32_t hash;
    };

    // What iteration yields: the key (read-only) and the value of one entry.
    struct Entry {
        const K& key;
        V& value;
    };
    struct ConstEntry {
        const K& key;
        const V& value;
    };

    // Walks the occupied slots in slot order. NOTE: Insert, Delete, Grow and Clear
    // invalidate iterators (entries move); collect keys first to delete while walking.
    template <typename ElemPtr, typename Ref>
    class Iterator {
    public:
        Iterator(ElemPtr p, ElemPtr end) : m_p(p), m_end(end) { Skip(); }
        Ref operator*() const { return Ref{m_p->key, m_p->value}; }
        Iterator& operator++()
        {
            ++m_p;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return m_p == o.m_p; }
        bool operator!=(const Iterator& o) const { return m_p != o.m_p; }

    private:
        void Skip()
        {
            while (m_p != m_end && m_p->hash == 0) {
                ++m_p;
            }
        }
        ElemPtr m_p;
        ElemPtr m_end;
    };
    using iterator = Iterator<Element*, Entry>;
    using const_iterator = Iterator<const Element*, ConstEntry>;

    // An empty map of 2^N slots.
    CHashMap() { Allocate(1 << N); }
    // Frees the slot array; keys and values are not touched.
    ~CHashMap() { free(m_elements); }
    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    // Stores value under key (replacing the value of an equal key); grows first when more than
    // the threshold are in use. True when the key was new.
    bool Insert(K key, V value)
    {
        if (m_used > m_growThreshold) {
            Grow();
        }
        const uint32_t h = StoredHash(key);
        int i = static_cast<int>(h) & m_mask;
        int d = 0;
        // Until the first displacement an equal key, if present, lies on this path.
        for (;;) {
            Element& e = m_elements[i];
            if (e.hash == 0) {
                e = Element{key, value, h};
                ++m_used;
                return true;
            }
            if (e.hash == h && CHashMapKeysEqual<K>(e.key, key)) {
                e.value = value;
                return false;
            }
            if (Distance(e.hash, i) < d) {
                break;
            }
            i = (i + 1) & m_mask;
            ++d;
        }
        Place(Element{key, value, h}, i, d);
        ++m_used;
        return true;
    }

    // The value stored under key, or null.
    V* Find(K key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(K key) const
    {
        const int i = FindIndex(key);
        return i < 0 ? nullptr : &m_elements[i].value;
    }

    // Removes key; true when it was present. Later entries of its probe run move back one slot.
    bool Delete(K key)
    {
        int i = FindIndex(key);
        if (i < 0) {
            return false;
        }
        for (;;) {
            const int j = (i + 1) & m_mask;
            const Element& next = m_elements[j];
            if (next.hash == 0 || Distance(next.hash, j) == 0) {
                break;
            }
            m_elements[i] = next;
            i = j;
        }
        memset(static_cast<void*>(&m_elements[i]), 0, sizeof(Element));
        --m_used;
        return true;
    }

    // Doubles the slot array and places every entry again.
    void Grow()
    {
        Element* old = m_elements;
        const int oldSize = m_size;
        Allocate(m_size * 2);
        for (int s = 0; s < oldSize; ++s) {
            if (old[s].hash != 0) {
                const int home = static_cast<int>(old[s].hash) & m_mask;
                Place(old[s], home, 0);
                ++m_used;
            }
        }
        free(old);
    }

    // Removes every entry, keeping the current size.
    void Clear()
    {
        memset(static_cast<void*>(m_elements), 0, sizeof(Element) * static_cast<size_t>(m_size));
        m_used = 0;
    }

    // Number of entries.
    int GetCount() const { return m_used; }
    // Number of slots (a power of two).
    int GetSize() const { return m_size; }

    // Range-for over the entries: for (auto [key, value] : map) ...
    iterator begin() { return iterator(m_elements, m_elements + m_size); }
    iterator end() { return iterator(m_elements + m_size, m_elements + m_size); }
    const_iterator begin() const { return const_iterator(m_elements, m_elements + m_size); }
    const_iterator end() const { return const_iterator(m_elements + m_size, m_elements + m_size); }

private:
    // The key's hash with the top bit cleared; a hash of 0 would read as an empty slot, so it
    // is stored as 1 (the key comparison keeps such keys apart).
    static uint32_t StoredHash(const K& key)
    {
        const uint32_t h = CHashMapCalculateHash<K>(key) & 0x7FFFFFFFu;
        return h != 0 ? h : 1u;
    }

    // How far the entry with this hash sits from its home slot.
    int Distance(uint32_t hash, int slot) const
    {
        return (slot - static_cast<int>(hash & static_cast<uint32_t>(m_mask))) & m_mask;
    }

    int FindIndex(const K& key) const
    {
        const uint32_t h = StoredHash(key);
        int i = static_cast<int>(h) & m_mask;
        for (int d = 0;; ++d) {
            const Element& e = m_elements[i];
            if (e.hash == 0) {
                return -1;
            }
            if (e.hash == h && CHashMapKeysEqual<K>(e.key, key)) {
                return i;
            }
            // Robin Hood order: a resident nearer home than our probe length ends the run.
            if (Distance(e.hash, i) < d) {
                return -1;
            }
            i = (i + 1) & m_mask;
        }
    }

    // Robin Hood placement of an element known to be absent, from slot i at distance d.
    void Place(Element carried, int i, int d)
    {
        for (;;) {
            Element& e = m_elements[i];
            if (e.hash == 0) {
                e = carried;
                return;
            }
            const int r = Distance(e.hash, i);
            if (r < d) {
                std::swap(e, carried);
                d = r;
            }
            i = (i + 1) & m_mask;
            ++d;
        }
    }

    void Allocate(int size)
    {
        m_size = size;
        m_used = 0;
        m_mask = size - 1;
        m_growThreshold = static_cast<int>(static_cast<float>(size) * 0.8f);
        m_elements = static_cast<Element*>(calloc(static_cast<size_t>(size), sizeof(Element)));
        if (m_elements == nullptr) {
            abort();
        }
    }

    int m_size;
    int m_used;
    int m_mask;
    int m_growThreshold;
    Element* m_elements;
};
