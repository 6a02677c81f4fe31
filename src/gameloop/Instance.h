// Instances: one running instance of an object in a room. Its variables live in the script
// object it derives from; the id map names every instance the running game can reach.
// TODO(issue 6): placeholder stand-in until instances exist: only the identity, the object,
// the live flags and the room links that variable access and the collector use.
#pragma once

#include "core/HashMap.h"
#include "core/ObjectBase.h"

#include <cstdint>

class CObjectWZ;

class CInstance : public KZObjectBase {
public:
    // An instance of object index objIndex with instance id id, registered for the collector;
    // with addToObject it joins its object's instance lists. Not entered in the id map.
    CInstance(float x, float y, int id, int objIndex, bool addToObject);
    // Leaves its object's instance lists (the room takes it out of the id map first).
    ~CInstance() override;

    bool i_marked = false;      // destroyed, waiting for removal at the end of the step
    bool i_deactivated = false; // deactivated
    int32_t i_id;
    int32_t i_objindex;
    CObjectWZ* i_object = nullptr;
    float i_x;
    float i_y;
    CInstance* i_next = nullptr; // links of the running room's active or deactivated list
    CInstance* i_prev = nullptr;

    // Every instance the running game can name, by id.
    // TODO(issue 6): the chained id table with 512 buckets.
    static CHashMap<int, CInstance*, 9> ms_ID2Instance;
};

// A growable list of instances (each listed once).
struct SInstanceArray {
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    CInstance** m_ppItems = nullptr;

    // Appends inst unless it is listed already (doubling the capacity when full).
    void Add(CInstance* inst);
    // Forgets every entry.
    void Clear();
};

// Instances whose object changed this step, and instances waiting for activation or
// deactivation; both are applied and emptied by the frame.
extern SInstanceArray g_InstanceChangeArray;
extern SInstanceArray g_InstanceActivateDeactive;

// True when the instance is neither marked for destruction nor deactivated.
inline bool Instance_IsLive(const CInstance* inst) { return !inst->i_marked && !inst->i_deactivated; }
// The instance of that id in the id map, or null.
CInstance* Instance_Find(int id);
