// Posable skeletons: one skeleton's bones with their current local values and world transforms,
// and its slots with their tints and shown attachments, made from shared skeleton data.
#include "particles/skeleton/SkeletonInternal.h"

#include <cmath>

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// One setting for all skeletons; a change shows in a skeleton's bones at its next world update.
bool g_yDown = false;

// Zero counts as positive, so the products of signs below stay at 1 or -1.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// The bone's world transform from its parent's (or, for a bone without a parent, from the
// skeleton's position, flips and the y direction).
void UpdateBone(spBone* bone)
{
    const float angle = bone->rotation * kDegToRad;
    const float cosA = cosf(angle), sinA = sinf(angle);
    // The local matrix: translate(x, y) × rotate × scale.
    const float la = cosA * bone->scaleX, lb = -sinA * bone->scaleY;
    const float lc = sinA * bone->scaleX, ld = cosA * bone->scaleY;
    bone->appliedRotation = bone->rotation;
    const spBone* parent = bone->parent;
    if (parent) {
        // Parent matrix times local matrix. The parent must already hold this update's values, or
        // the child would follow its old pose.
        bone->a = parent->a * la + parent->b * lc;
        bone->b = parent->a * lb + parent->b * ld;
        bone->c = parent->c * la + parent->d * lc;
        bone->d = parent->c * lb + parent->d * ld;
        SkBone_toWorld(parent, bone->x, bone->y, &bone->worldX, &bone->worldY);
        // The signs multiply down the chain, so a mirrored bone under a mirrored parent comes out
        // as 1 again.
        bone->worldSignX = parent->worldSignX * Sign(bone->scaleX);
        bone->worldSignY = parent->worldSignY * Sign(bone->scaleY);
        return;
    }
    const spSkeleton* skeleton = bone->skeleton;
    const float fx = skeleton->flipX ? -1.0f : 1.0f;
    // A flip and a downward y axis cancel out: with both set, fy is 1, and with just one of them
    // it is -1.
    const float fy = (skeleton->flipY != 0) != g_yDown ? -1.0f : 1.0f;
    bone->a = la * fx;
    bone->b = lb * fx;
    bone->c = lc * fy;
    bone->d = ld * fy;
    // The flip mirrors the bone's offset and not the skeleton's position. With the skeleton at x
    // 100 and the bone at x 30, flipX gives 70.
    bone->worldX = skeleton->x + bone->x * fx;
    bone->worldY = skeleton->y + bone->y * fy;
    bone->worldSignX = Sign(bone->scaleX) * (skeleton->flipX ? -1.0f : 1.0f);
    bone->worldSignY = Sign(bone->scaleY) * (skeleton->flipY ? -1.0f : 1.0f);
}

} // namespace

void spBone_setYDown(int yDown) { g_yDown = yDown != 0; }
int spBone_isYDown() { return g_yDown ? 1 : 0; }

// Resets local values alone; the world transform keeps the old pose until the next
// spSkeleton_updateWorldTransform.
void spBone_setToSetupPose(spBone* bone)
{
    const spBoneData* d = bone->data;
    bone->x = d->x;
    bone->y = d->y;
    bone->rotation = d->rotation;
    bone->scaleX = d->scaleX;
    bone->scaleY = d->scaleY;
}

// The data is borrowed and must outlive the skeleton. Data without bones gives null, so a skeleton
// made here has a root. World transforms aren't computed here, so update them before asking for
// vertices.
spSkeleton* spSkeleton_create(spSkeletonData* data)
{
    if (!data || data->bonesCount <= 0)
        return nullptr;
    spSkeleton* skeleton = (spSkeleton*)calloc(1, sizeof(spSkeleton));
    skeleton->data = data;
    skeleton->bonesCount = data->bonesCount;
    skeleton->bones = (spBone**)calloc((size_t)data->bonesCount, sizeof(spBone*));
    for (int i = 0; i < data->bonesCount; ++i) {
        spBone* bone = (spBone*)calloc(1, sizeof(spBone));
        bone->data = data->bones[i];
        bone->skeleton = skeleton;
        // Parents come first in the data, so the parent already exists.
        bone->parent = data->bones[i]->parent ? skeleton->bones[data->bones[i]->parent->index] : nullptr;
        // An identity matrix stands in until the first world update.
        bone->a = bone->d = 1;
        bone->worldSignX = bone->worldSignY = 1;
        spBone_setToSetupPose(bone);
        skeleton->bones[i] = bone;
    }
    skeleton->root = skeleton->bones[0];
    skeleton->slotsCount = data->slotsCount;
    // Room for at least one entry avoids a zero-sized request, which may return null.
    skeleton->slots = (spSlot**)calloc((size_t)(data->slotsCount > 0 ? data->slotsCount : 1), sizeof(spSlot*));
    skeleton->drawOrder = (spSlot**)calloc((size_t)(data->slotsCount > 0 ? data->slotsCount : 1), sizeof(spSlot*));
    for (int i = 0; i < data->slotsCount; ++i) {
        spSlot* slot = (spSlot*)calloc(1, sizeof(spSlot));
        slot->data = data->slots[i];
        slot->bone = skeleton->bones[data->slots[i]->boneData->index];
        skeleton->slots[i] = slot;
    }
    skeleton->r = skeleton->g = skeleton->b = skeleton->a = 1;
    // No skin is chosen yet, so this dresses the slots before spSkeleton_setSkin can have any
    // effect.
    spSkeleton_setSlotsToSetupPose(skeleton);
    return skeleton;
}

// Frees what spSkeleton_create allocated. The data, skins and attachments are shared and stay.
void spSkeleton_dispose(spSkeleton* skeleton)
{
    if (!skeleton)
        return;
    for (int i = 0; i < skeleton->bonesCount; ++i)
        free(skeleton->bones[i]);
    for (int i = 0; i < skeleton->slotsCount; ++i)
        free(skeleton->slots[i]);
    free(skeleton->bones);
    free(skeleton->slots);
    // The entries are the same slots that were freed above, so just the array goes.
    free(skeleton->drawOrder);
    free(skeleton);
}

// One pass is enough because parents come before their children. Call it after changing local
// values, position or flips, and before computing vertices.
void spSkeleton_updateWorldTransform(spSkeleton* skeleton)
{
    if (!skeleton)
        return;
    for (int i = 0; i < skeleton->bonesCount; ++i)
        UpdateBone(skeleton->bones[i]);
}

void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton)
{
    if (!skeleton)
        return;
    for (int i = 0; i < skeleton->bonesCount; ++i)
        spBone_setToSetupPose(skeleton->bones[i]);
}

// Also undoes changes to the draw order, which goes back to the order of the slots.
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton)
{
    if (!skeleton)
        return;
    for (int i = 0; i < skeleton->slotsCount; ++i) {
        spSlot* slot = skeleton->slots[i];
        const spSlotData* d = slot->data;
        skeleton->drawOrder[i] = slot;
        slot->r = d->r;
        slot->g = d->g;
        slot->b = d->b;
        slot->a = d->a;
        // A name that no skin can supply leaves the slot empty.
        slot->attachment = d->attachmentName ? spSkeleton_getAttachmentForSlotIndex(skeleton, i, d->attachmentName)
                                             : nullptr;
    }
}

// Returns 1 when the skin was found and 0 otherwise; on failure the current skin stays.
int spSkeleton_setSkinByName(spSkeleton* skeleton, const char* name)
{
    spSkin* skin = skeleton ? spSkeletonData_findSkin(skeleton->data, name) : nullptr;
    if (!skin)
        return 0;
    spSkeleton_setSkin(skeleton, skin);
    return 1;
}

// Stores the skin without touching the slots, which go on showing their present attachments. Call
// spSkeleton_setSlotsToSetupPose afterwards to look them up in the new skin.
void spSkeleton_setSkin(spSkeleton* skeleton, spSkin* skin)
{
    if (skeleton)
        skeleton->skin = skin;
}

spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name)
{
    if (!skeleton || !name)
        return nullptr;
    for (int i = 0; i < skeleton->bonesCount; ++i)
        if (strcmp(skeleton->bones[i]->data->name, name) == 0)
            return skeleton->bones[i];
    return nullptr;
}

// The index is also the key under which skins file their attachments, as
// spSkeleton_getAttachmentForSlotIndex shows. -1 means not found or a null argument.
int spSkeleton_findSlotIndex(const spSkeleton* skeleton, const char* name)
{
    if (!skeleton || !name)
        return -1;
    for (int i = 0; i < skeleton->slotsCount; ++i)
        if (strcmp(skeleton->slots[i]->data->name, name) == 0)
            return i;
    return -1;
}

spSlot* spSkeleton_findSlot(const spSkeleton* skeleton, const char* name)
{
    const int index = spSkeleton_findSlotIndex(skeleton, name);
    return index < 0 ? nullptr : skeleton->slots[index];
}

spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* skeleton, int slotIndex, const char* name)
{
    if (!skeleton || !name)
        return nullptr;
    // The chosen skin comes first and the default skin fills the gaps, so a skin needs to hold
    // just the attachments that differ.
    if (spAttachment* attachment = spSkin_getAttachment(skeleton->skin, slotIndex, name))
        return attachment;
    return spSkin_getAttachment(skeleton->data->defaultSkin, slotIndex, name);
}

// A null attachment empties the slot. The slot doesn't own what it shows, so the previous
// attachment is not freed.
void spSlot_setAttachment(spSlot* slot, spAttachment* attachment)
{
    if (slot)
        slot->attachment = attachment;
}
