// Objects: the table of object kinds and their instance lists.
// TODO(issue 6): placeholder; objects are only made by Object_Add.

#include "gameloop/Object.h"

#include "core/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace {

CObjectWZ** s_objects = nullptr;
int s_objectCount = 0;

} // namespace

void SInstanceList::Append(CInstance* inst)
{
    Node* n = (Node*)MemoryManager::Alloc(sizeof(Node), __FILE__, __LINE__, true);
    if (!n)
        return;
    n->m_pInstance = inst;
    n->m_pPrev = m_pLast;
    if (m_pLast)
        m_pLast->m_pNext = n;
    else
        m_pFirst = n;
    m_pLast = n;
    ++m_count;
}

void SInstanceList::Remove(CInstance* inst)
{
    for (Node* n = m_pFirst; n; n = n->m_pNext) {
        if (n->m_pInstance != inst)
            continue;
        (n->m_pPrev ? n->m_pPrev->m_pNext : m_pFirst) = n->m_pNext;
        (n->m_pNext ? n->m_pNext->m_pPrev : m_pLast) = n->m_pPrev;
        MemoryManager::Free(n);
        --m_count;
        return;
    }
}

void SInstanceList::Clear()
{
    while (Node* n = m_pFirst) {
        m_pFirst = n->m_pNext;
        MemoryManager::Free(n);
    }
    m_pLast = nullptr;
    m_count = 0;
}

CObjectWZ::~CObjectWZ()
{
    m_Instances.Clear();
    m_InstancesRecursive.Clear();
    MemoryManager::Free(m_pName);
}

void CObjectWZ::AddInstance(CInstance* inst)
{
    m_Instances.Append(inst);
    // NOTE: a parent chain that loops is cut after as many steps as there are objects.
    int steps = 0;
    for (CObjectWZ* o = this; o && steps <= s_objectCount; o = o->m_pParent, ++steps)
        o->m_InstancesRecursive.Append(inst);
}

void CObjectWZ::RemoveInstance(CInstance* inst)
{
    m_Instances.Remove(inst);
    int steps = 0;
    for (CObjectWZ* o = this; o && steps <= s_objectCount; o = o->m_pParent, ++steps)
        o->m_InstancesRecursive.Remove(inst);
}

bool CObjectWZ::IsDecendentOf(int index) const
{
    int steps = 0;
    for (const CObjectWZ* o = m_pParent; o && steps <= s_objectCount; o = o->m_pParent, ++steps)
        if (o->m_index == index)
            return true;
    return false;
}

void Object_Init()
{
    for (int i = 0; i < s_objectCount; ++i)
        delete s_objects[i];
    MemoryManager::Free(s_objects);
    s_objects = nullptr;
    s_objectCount = 0;
}

int Object_Add()
{
    if (!MemoryManager::SetLength((void**)&s_objects, sizeof(CObjectWZ*) * (size_t)(s_objectCount + 1), __FILE__, __LINE__))
        return -1;
    CObjectWZ* obj = new CObjectWZ(s_objectCount);
    char name[32];
    snprintf(name, sizeof name, "__newobject%d", s_objectCount);
    obj->m_pName = KZStrDup(name);
    s_objects[s_objectCount] = obj;
    return s_objectCount++;
}

CObjectWZ* Object_Data(int index) { return index >= 0 && index < s_objectCount ? s_objects[index] : nullptr; }

bool Object_Exists(int index) { return Object_Data(index) != nullptr; }

const char* Object_Name(int index)
{
    CObjectWZ* obj = Object_Data(index);
    return obj && obj->m_pName ? obj->m_pName : "<undefined>";
}

bool Object_Load(const uint8_t*, int, const uint8_t*) { return true; }

bool Object_Prepare() { return true; }

int Object_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < s_objectCount; ++i)
        if (s_objects[i] && s_objects[i]->m_pName && strcmp(s_objects[i]->m_pName, name) == 0)
            return i;
    return -1;
}
