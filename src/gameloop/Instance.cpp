// Instances: construction and destruction of the stand-in, the id map and the per-step lists.
// TODO(issue 6): placeholder until instances exist.

#include "gameloop/Instance.h"

#include "core/MemoryManager.h"
#include "core/VariableNames.h"
#include "gameloop/Object.h"

CHashMap<int, CInstance*, 9> CInstance::ms_ID2Instance;
SInstanceArray g_InstanceChangeArray;
SInstanceArray g_InstanceActivateDeactive;

CInstance::CInstance(float x, float y, int id, int objIndex, bool addToObject)
    : KZObjectBase(g_nInstanceVariables, KIND_UNSET), i_id(id), i_objindex(objIndex), i_x(x), i_y(y)
{
    i_object = Object_Data(objIndex);
    if (i_object && addToObject)
        i_object->AddInstance(this);
    m_slotIndex = g_slotObjects.AllocSlot(this);
    m_objectKind = OBJECT_KIND_INSTANCE;
}

CInstance::~CInstance()
{
    if (i_object)
        i_object->RemoveInstance(this);
}

void SInstanceArray::Add(CInstance* inst)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_ppItems[i] == inst)
            return;
    if (m_count == m_capacity) {
        int32_t grown = m_capacity > 0 ? m_capacity * 2 : 8;
        if (!MemoryManager::SetLength((void**)&m_ppItems, sizeof(CInstance*) * (size_t)grown, __FILE__, __LINE__))
            return;
        m_capacity = grown;
    }
    m_ppItems[m_count++] = inst;
}

void SInstanceArray::Clear() { m_count = 0; }

CInstance* Instance_Find(int id)
{
    CInstance** inst = CInstance::ms_ID2Instance.Find(id);
    return inst ? *inst : nullptr;
}
