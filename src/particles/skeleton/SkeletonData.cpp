// Skeleton data: the shared, read-only description of a skeleton (bones, slots, skins with their
// attachments, events and animations) that posable skeletons are made from, with lookups by name.
#include "particles/skeleton/SkeletonInternal.h"

namespace {

// Looks up the parts of a skeleton description by name and frees the whole description. The find
// functions share one linear search that returns the first match, and they hand out pointers the
// data still owns. spSkeletonData_dispose frees each part with the memory it owns, then the lists,
// so pointers found earlier end with it.
template <typename T> T* FindByName(T** items, int count, const char* name)
{
    if (!name)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (strcmp(items[i]->name, name) == 0)
            return items[i];
    return nullptr;
}

// The skin owns its entries, and each entry owns its name and its attachment, so attachments
// borrowed elsewhere, as in spSkeletonBounds, must not be used afterwards.
void DisposeSkin(spSkin* skin)
{
    for (int i = 0; i < skin->entriesCount; ++i) {
        free(skin->entries[i].name);
        spAttachment_dispose(skin->entries[i].attachment);
    }
    free(skin->entries);
    free(skin->name);
    free(skin);
}

} // namespace

spAttachment* spSkin_getAttachment(const spSkin* skin, int slotIndex, const char* name)
{
    if (!skin || !name)
        return nullptr;
    // An entry is found by slot and name together, so two slots may use the same attachment name.
    // Only this skin is searched.
    for (int i = 0; i < skin->entriesCount; ++i)
        if (skin->entries[i].slotIndex == slotIndex && strcmp(skin->entries[i].name, name) == 0)
            return skin->entries[i].attachment;
    return nullptr;
}

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* data, const char* name)
{
    return data ? FindByName(data->animations, data->animationsCount, name) : nullptr;
}

spBoneData* spSkeletonData_findBone(const spSkeletonData* data, const char* name)
{
    return data ? FindByName(data->bones, data->bonesCount, name) : nullptr;
}

spSlotData* spSkeletonData_findSlot(const spSkeletonData* data, const char* name)
{
    return data ? FindByName(data->slots, data->slotsCount, name) : nullptr;
}

spSkin* spSkeletonData_findSkin(const spSkeletonData* data, const char* name)
{
    return data ? FindByName(data->skins, data->skinsCount, name) : nullptr;
}

spEventData* spSkeletonData_findEvent(const spSkeletonData* data, const char* name)
{
    return data ? FindByName(data->events, data->eventsCount, name) : nullptr;
}

// Also takes data that was only partly read: lists not yet begun have count 0, and free ignores
// members that are still null.
void spSkeletonData_dispose(spSkeletonData* data)
{
    if (!data)
        return;
    for (int i = 0; i < data->bonesCount; ++i) {
        free(data->bones[i]->name);
        free(data->bones[i]);
    }
    // The slot's boneData is not freed here, since it points into the bones list, which the loop
    // above has already released.
    for (int i = 0; i < data->slotsCount; ++i) {
        free(data->slots[i]->name);
        free(data->slots[i]->attachmentName);
        free(data->slots[i]);
    }
    for (int i = 0; i < data->skinsCount; ++i)
        DisposeSkin(data->skins[i]);
    for (int i = 0; i < data->eventsCount; ++i) {
        free(data->events[i]->name);
        free(data->events[i]->stringValue);
        free(data->events[i]);
    }
    for (int i = 0; i < data->animationsCount; ++i)
        spAnimation_dispose(data->animations[i]);
    free(data->bones);
    free(data->slots);
    free(data->skins);
    free(data->events);
    free(data->animations);
    free(data);
}
