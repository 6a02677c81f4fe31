// A skeleton's bones read into and set from ds maps, and the animation events raised on the
// instance being drawn or tested. Maps are read and filled under the data-structure lock.

#include "particles/Skeleton.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameloop/Event.h"
#include "gameloop/Run.h"
#include "particles/skeleton/SkeletonRuntime.h"

namespace {

RValue Key(const char* name)
{
    RValue key;
    RV_Clear(&key);
    KZCreateString(&key, name);
    return key;
}

// Sets key to a number (or a text when not null), replacing what the map held: a map filled
// again shows the bone's values of now.
void Put(CDS_Map* map, const char* name, double number, const char* text = nullptr)
{
    RValue key = Key(name), value;
    RV_Clear(&value);
    if (text)
        KZCreateString(&value, text);
    else
        RV_SetReal(&value, number);
    map->Replace(&key, &value);
    FREE_RValue(&key);
    FREE_RValue(&value);
}

// Reads key's number into out when the map has the key.
void Take(const CDS_Map* map, const char* name, float& out)
{
    RValue key = Key(name);
    if (const MapStore* entry = map->Find(&key))
        out = (float)REAL_RValue(&entry->m_value);
    FREE_RValue(&key);
}

// The bone and the map of the call, or false.
template <typename Use> bool WithBoneAndMap(spSkeleton* skeleton, const char* bone, int map, Use use)
{
    spBone* b = skeleton && bone ? spSkeleton_findBone(skeleton, bone) : nullptr;
    if (!b)
        return false;
    DS_AutoMutex lock;
    CDS_Map* m = DS_GetMap(map);
    if (!m)
        return false;
    use(b, m);
    return true;
}

// A map key and the bone value it names.
template <typename T> struct SBoneValue {
    const char* key;
    float T::*value;
};

const SBoneValue<spBoneData> kSetupValues[] = {{"length", &spBoneData::length}, {"x", &spBoneData::x},
                                               {"y", &spBoneData::y},           {"angle", &spBoneData::rotation},
                                               {"xscale", &spBoneData::scaleX}, {"yscale", &spBoneData::scaleY}};
const SBoneValue<spBone> kCurrentValues[] = {{"x", &spBone::x},
                                             {"y", &spBone::y},
                                             {"angle", &spBone::rotation},
                                             {"xscale", &spBone::scaleX},
                                             {"yscale", &spBone::scaleY}};
const SBoneValue<spBone> kWorldValues[] = {{"worldX", &spBone::worldX},
                                           {"worldY", &spBone::worldY},
                                           {"appliedAngle", &spBone::appliedRotation},
                                           {"worldSignX", &spBone::worldSignX},
                                           {"worldSignY", &spBone::worldSignY}};

template <typename T, size_t N> void PutAll(CDS_Map* map, const T& from, const SBoneValue<T> (&values)[N])
{
    for (const SBoneValue<T>& v : values)
        Put(map, v.key, from.*v.value);
}

// Absent keys leave their values.
template <typename T, size_t N> void TakeAll(const CDS_Map* map, T& to, const SBoneValue<T> (&values)[N])
{
    for (const SBoneValue<T>& v : values)
        Take(map, v.key, to.*v.value);
}

} // namespace

bool CSkeletonInstance::GetBoneData(const char* bone, int map)
{
    return WithBoneAndMap(m_skeleton, bone, map, [](spBone* b, CDS_Map* m) {
        PutAll(m, *b->data, kSetupValues);
        if (b->data->parent)
            Put(m, "parent", 0, b->data->parent->name);
    });
}

bool CSkeletonInstance::SetBoneData(const char* bone, int map)
{
    return WithBoneAndMap(m_skeleton, bone, map, [](spBone* b, CDS_Map* m) { TakeAll(m, *b->data, kSetupValues); });
}

bool CSkeletonInstance::GetBoneState(const char* bone, int map)
{
    return WithBoneAndMap(m_skeleton, bone, map, [](spBone* b, CDS_Map* m) {
        PutAll(m, *b, kCurrentValues);
        PutAll(m, *b, kWorldValues);
        if (b->parent)
            Put(m, "parent", 0, b->parent->data->name);
    });
}

bool CSkeletonInstance::SetBoneState(const char* bone, int map)
{
    return WithBoneAndMap(m_skeleton, bone, map, [](spBone* b, CDS_Map* m) { TakeAll(m, *b, kCurrentValues); });
}

void CSkeletonInstance::EventCallback(int track, int type, spEvent* event)
{
    CInstance* inst = CSkeletonSprite::ms_drawInstance;
    if (type != SP_ANIMATION_EVENT || !event || !event->data || !inst)
        return;
    // The declared values, whatever the key gave.
    const spEventData* d = event->data;
    g_Generic_EventData = CreateDsMap(5, "name", 0.0, d->name ? d->name : "", "track", (double)track, nullptr,
                                      "integer", (double)d->intValue, nullptr, "float", (double)d->floatValue, nullptr,
                                      "string", 0.0, d->stringValue ? d->stringValue : "");
    Perform_Event(inst, inst, EVENT_OTHER, SKELETON_EVENT_ANIMATION);
    DS_AutoMutex lock;
    if (g_Generic_EventData >= 0)
        DS_DestroyMap(g_Generic_EventData);
    g_Generic_EventData = -1;
}
