// Variable lists: the property list of a script object in object/GC mode. Keys are variable
// ids (int32), names (strings) or any value, spread over 64 buckets; entries come from one
// shared pool and go back to it. The id-keyed entries are saved by name for saved games.
#pragma once

#include "core/RValue.h"

#include <cstdint>

struct tagIConsole;

// One entry of a variable list.
struct RVariable {
    RVariable* m_pNext;     // next entry of the same bucket
    RVariable* m_pNextFree; // link in the list's chain of retired entries
    RValue m_key;
    RValue m_value;
    int32_t m_hash;
    // Removed from its list while a walk over the list ran: unlinked, key and value released,
    // and kept out of the pool (with its next link) until the list's last walk ends.
    bool m_removed = false;

    // An entry keyed by a variable id, value 0.
    explicit RVariable(int id);
    // An entry keyed by a copy of name, value 0.
    explicit RVariable(const char* name);
    // A copy of another entry (key, value, hash).
    explicit RVariable(const RVariable* other);
    // An entry keyed by a copy of key, value 0.
    explicit RVariable(const RValue* key);
    // An entry keyed by a copy of key holding a copy of value.
    RVariable(const RValue* key, const RValue* value);
    ~RVariable();
    RVariable(const RVariable&) = delete;
    RVariable& operator=(const RVariable&) = delete;

    // Replaces key, value and hash with copies of another entry's.
    void Assign(const RVariable* other);
};

class CVariableList {
public:
    static constexpr int BUCKETS = 64;

    CVariableList();
    // Every entry goes back to the pool.
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    // Pool entries (reused or new), not yet in any list.
    static RVariable* Alloc(int id);
    static RVariable* Alloc(const char* name);
    static RVariable* Alloc(const RVariable* other);
    static RVariable* Alloc(const RValue* key);
    // Returns an entry that is in no list to the pool, releasing key and value.
    static void Free(RVariable* entry);

    // Links an entry into its bucket (at the front).
    void Add(RVariable* entry);
    // The entry keyed by that name, by that value (compared with the math epsilon) or by that
    // id; null when absent.
    RVariable* Find(const char* name);
    RVariable* Find(const RValue* key);
    RVariable* Find(int id);
    bool Exists(int id) { return Find(id) != nullptr; }
    // The entry keyed by id, created (value 0) and added when absent.
    RVariable* Init(int id);
    // Writes variable id (or its element index), creating the entry when absent.
    void SetVar(int id, int arrayIndex, RValue* value);
    // Reads variable id (or its element) into out. Absent: 0 and true, or, with the game option
    // option_variableerrors, 12345678.9 and false.
    bool GetVar(int id, int arrayIndex, RValue* out);
    // Unlinks an entry and returns it to the pool (retires it while a walk runs).
    void Remove(RVariable* entry);
    // A walk over the entries starts or ends: while one runs, removed entries stay readable
    // (marked m_removed) so that a walk holding one can step past it.
    void BeginWalk() { ++m_walks; }
    void EndWalk();
    // The owner is gone: no walk over the list goes on; retired entries go to the pool.
    void EndAllWalks();
    // Every entry back to the pool; buckets empty, count 0.
    void Clear();
    // Clears this list and adds a copy of every entry of other.
    void Assign(const CVariableList* other);

    // Saved-game form: the id-keyed entries by name, each followed by its value. Both are
    // defined with the buffers (containers/RValueBuffer.cpp).
    void Serialise(IBuffer* buffer);
    // Reads the saved form; names that no longer exist are reported and skipped. False when
    // the buffer ran out or held an impossible count (what was read stays).
    bool DeSerialise(IBuffer* buffer);
    // Prints every entry as "name(id) = value" lines.
    void Dump(tagIConsole* console);

    RVariable* m_buckets[BUCKETS];
    int32_t m_count;
    int32_t m_walks = 0;
    RVariable* m_pRetired = nullptr; // removed during walks, linked through m_pNextFree
};

// Every entry of list back to the pool (retired while a walk runs); buckets and count are left
// as they were.
void FreeRange(CVariableList* list);
// Copies src into dst the way compiled code copies values, releasing dst's string or array.
void GetVariable(RValue* dst, const RValue* src);
// Prints one entry as "name(id) = value\n".
void OutputVariable(tagIConsole* console, const RVariable* entry);
// Prints one value (see the .cpp for the forms by kind).
void OutputValue(tagIConsole* console, const RValue* value);
