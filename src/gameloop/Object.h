// Objects: the table of object kinds, each with its parent and the lists of its live
// instances (its own, and those of itself and every descendant).
// TODO(issue 6): placeholder until objects exist: names, parents and instance lists only.
#pragma once

#include <cstdint>

class CInstance;

// A linked list of instances {first, last, count}; it never owns the instances.
struct SInstanceList {
    struct Node {
        Node* m_pNext;
        Node* m_pPrev;
        CInstance* m_pInstance;
    };
    Node* m_pFirst = nullptr;
    Node* m_pLast = nullptr;
    int32_t m_count = 0;

    void Append(CInstance* inst);
    // Removes the first node holding inst.
    void Remove(CInstance* inst);
    void Clear();
};

class CObjectWZ {
public:
    explicit CObjectWZ(int index) : m_index(index) {}
    ~CObjectWZ();
    CObjectWZ(const CObjectWZ&) = delete;
    CObjectWZ& operator=(const CObjectWZ&) = delete;

    // Joins the own list, then the descendant lists of this object and of every ancestor.
    void AddInstance(CInstance* inst);
    // Leaves the own list and the descendant lists of this object and every ancestor.
    void RemoveInstance(CInstance* inst);
    // True when index is this object's parent, grandparent and so on.
    bool IsDecendentOf(int index) const;

    int32_t m_parentIndex = -1;
    char* m_pName = nullptr;
    int32_t m_index;
    CObjectWZ* m_pParent = nullptr;
    SInstanceList m_Instances;          // live instances of this object
    SInstanceList m_InstancesRecursive; // live instances of this object and its descendants
};

// Empties the table.
void Object_Init();
// A new empty object at the next index, named "__newobject" and the index; its index.
int Object_Add();
// The object of that index, null when absent.
CObjectWZ* Object_Data(int index);
// True when the table holds an object of that index.
bool Object_Exists(int index);
// The object's name, "<undefined>" when there is no object of that index.
const char* Object_Name(int index);

// TODO(issue 6): until objects are read, the "OBJT" reader accepts its chunk and preparation
// has nothing to do.
// The "OBJT" reader.
bool Object_Load(const uint8_t* body, int size, const uint8_t* base);
// Binds the objects' event code; true.
bool Object_Prepare();
// The index of the first object, in table order, of that name (exact); -1 when none.
int Object_Find(const char* name);
