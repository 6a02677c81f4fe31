// One instance's skeleton: construction and copies, posing from frame numbers, animation
// tracks, mixes and frames, skins and attachments (run-time ones made from sprite frames).
//
// Frames to time: fps is the game clock's rate in the new format, else the running room's
// speed, or 30 without a room; an animation of d seconds has m = trunc(fps × d + 0.5) frames.
// A pose at frame A after a pose at frame O moves the track by (A mod m − O mod m) / m × d,
// except that a step from the loop's last frame to frame 0 counts as one frame forward.

#include "particles/Skeleton.h"

#include "assets/Sprite.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "render/TextureTable.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstring>

// Drives one skeleton of the animation runtime on data that a CSkeletonSprite owns. Both
// constructors build the runtime objects through SetupSkeletonData, and later calls test the
// results for null. SetAnimationTransform is the centre: it turns a change of frame number into
// track time, applies the tracks, places the root bone, raises the instance's update event, then
// computes world transforms and bounds. Selecting an animation resets the frame it measures from.
// Run-time attachments each bring a small atlas of their own, kept until the destructor. Use
// scopes hold back deletion while a skeleton is being posed.
float fwrap(float a, float b);

namespace {

// Number of open use scopes, shared by all skeletons: while it is above zero, Release queues
// instead of deleting.
int s_useDepth = 0;
std::vector<CSkeletonInstance*> s_released;

int SkeletonFPS()
{
    if (g_isTolvar)
        return (int)g_GameTimer.GetFPS();
    return Run_Room ? Run_Room->m_speed : 30;
}

// The state's rendererObject leads back to the owning instance, as SetupSkeletonData stored it
// there. The loop count is dropped.
void AnimationListener(spAnimationState* state, int track, spEventType type, spEvent* event, int)
{
    if (auto* owner = (CSkeletonInstance*)state->rendererObject)
        owner->EventCallback(track, (int)type, event);
}

} // namespace

// The runtime's listener for every skeleton's animation state.
void _spAnimationCallback(spAnimationState* state, int track, spEventType type, spEvent* event, int loopCount)
{
    AnimationListener(state, track, type, event, loopCount);
}

CSkeletonUseScope::CSkeletonUseScope() { ++s_useDepth; }

// Only the outermost scope deletes: with two nested scopes the inner one takes the depth from 2 to
// 1 and returns, so the outer user can still touch its skeleton.
CSkeletonUseScope::~CSkeletonUseScope()
{
    if (--s_useDepth > 0)
        return;
    // Deleting may not add to the list (nothing poses), but take it first all the same.
    std::vector<CSkeletonInstance*> released;
    released.swap(s_released);
    for (CSkeletonInstance* s : released)
        delete s;
}

// Takes over the skeleton, which may be released once only: a second call would queue or delete
// the same pointer again.
void CSkeletonInstance::Release(CSkeletonInstance* skeleton)
{
    if (!skeleton)
        return;
    if (s_useDepth > 0)
        s_released.push_back(skeleton);
    else
        delete skeleton;
}

// Without usable data the setup is skipped, which is why later methods test m_skeleton, m_state or
// m_data first.
CSkeletonInstance::CSkeletonInstance(CSkeletonSprite* sprite)
{
    if (sprite && sprite->HasData())
        SetupSkeletonData(sprite->Data());
}

// May stop halfway: with a skeleton but no animation state, posing still places the root but moves
// no track. The data stays the sprite's and is not freed here, so the sprite must outlive the
// instance.
void CSkeletonInstance::SetupSkeletonData(spSkeletonData* data)
{
    m_data = data;
    m_skeleton = spSkeleton_create(data);
    if (!m_skeleton)
        return;
    // The setup scale is saved because each changed pose overwrites the root's scale; multiplying
    // the live value instead would compound from pose to pose.
    if (m_skeleton->root) {
        m_rootScaleX = m_skeleton->root->data->scaleX;
        m_rootScaleY = m_skeleton->root->data->scaleY;
    }
    m_stateData = spAnimationStateData_create(data);
    m_state = m_stateData ? spAnimationState_create(m_stateData) : nullptr;
    if (!m_state)
        return;
    m_state->listener = _spAnimationCallback;
    m_state->rendererObject = this;
    if (data->animationsCount > 0)
        SelectAnimation(nullptr);
    // The skin comes before the slots: resetting them looks up their setup attachments through the
    // skin.
    if (data->defaultSkin)
        spSkeleton_setSkin(m_skeleton, data->defaultSkin);
    spSkeleton_setSlotsToSetupPose(m_skeleton);
    m_bounds = spSkeletonBounds_create();
}

// Rebuilds the source's state on fresh runtime objects, sharing only the skeleton data and texture
// ids. The order matters: run-time attachments must exist before the slots that show them can be
// filled by name.
CSkeletonInstance::CSkeletonInstance(const CSkeletonInstance* source)
{
    if (!source || !source->m_data)
        return;
    SetupSkeletonData(source->m_data);
    if (!m_state || !source->m_skeleton)
        return;
    // Only track 0 is carried over, and from its start; the pose at the end moves it to the
    // source's frame.
    if (const spTrackEntry* entry = spAnimationState_getCurrent(source->m_state, 0))
        if (entry->animation && spSkeletonData_findAnimation(m_data, entry->animation->name))
            SelectAnimation(entry->animation->name);
    if (source->m_skeleton->skin)
        spSkeleton_setSkinByName(m_skeleton, source->m_skeleton->skin->name);
    spSkeleton_setSlotsToSetupPose(m_skeleton);
    for (const spAttachment* a : source->m_attachments) {
        // The cast relies on the list holding region attachments, the kind CreateAttachment makes.
        const auto* region = (const spRegionAttachment*)a;
        const spAtlasRegion* r = region->region;
        if (!r)
            continue;
        // Only the texture id is copied, so both skeletons draw from the same texture.
        const intptr_t texture = (intptr_t)r->page->rendererObject;
        if (CreateAttachment(a->name, r->page->name, (int)texture, r->width, r->height, r->u, r->v, r->u2, r->v2,
                             region->x, region->y, region->scaleX, region->scaleY, region->rotation)) {
            // CreateAttachment sized the attachment from its atlas region; the source's own size
            // may differ, so it is put back and the corner offsets are computed again.
            auto* made = (spRegionAttachment*)m_attachments.back();
            made->width = region->width;
            made->height = region->height;
            spRegionAttachment_updateOffset(made);
        }
    }
    // Both skeletons come from the same data, so index i is the same slot in each. Passing false
    // searches the skins first, then the attachments just made.
    for (int i = 0; i < m_data->slotsCount && i < source->m_skeleton->slotsCount; ++i)
        if (const spAttachment* shown = source->m_skeleton->slots[i]->attachment)
            SetAttachment(m_data->slots[i]->name, shown->name, false);
    // Replayed in the order they were set, so for a repeated pair the last duration wins again.
    // Each call also records the mix here, so a copy of this copy keeps it.
    for (const SMix& mix : source->m_mixes)
        SetAnimationMix(mix.from.c_str(), mix.to.c_str(), mix.duration);
    m_drawCollision = source->m_drawCollision;
    const spBone* root = source->m_skeleton->root;
    // Forces the pose below: a source at frame 0 and position 0 could match the fresh skeleton,
    // and the call would return before computing anything.
    m_dirty = true;
    SetAnimationTransform(source->m_lastFrame, source->m_skeleton->x, source->m_skeleton->y, root ? root->scaleX : 1,
                          root ? root->scaleY : 1, root ? root->rotation : 0, nullptr);
    m_dirty = false;
}

CSkeletonInstance::~CSkeletonInstance()
{
    // Users go before what they use: the state before its mix data, the skeleton before the
    // attachments in its slots, and those before the atlases whose regions they refer to.
    spAnimationState_dispose(m_state);
    spAnimationStateData_dispose(m_stateData);
    spSkeletonBounds_dispose(m_bounds);
    spSkeleton_dispose(m_skeleton);
    for (spAttachment* a : m_attachments)
        spAttachment_dispose(a);
    for (spAtlas* atlas : m_atlases)
        spAtlas_dispose(atlas);
}

// ---- Posing ----

int CSkeletonInstance::FramesOf(const spAnimation* animation) const
{
    // At 30 fps, 0.52 s gives 15.6 + 0.5 = 16.1, so 16 frames. Null or a very short animation
    // gives 0, which callers must not divide by.
    return animation ? (int)((float)SkeletonFPS() * animation->duration + 0.5f) : 0;
}

void CSkeletonInstance::SetAnimationTransform(int frame, float x, float y, float xscale, float yscale, float angle,
                                              CInstance* instance)
{
    if (!m_skeleton)
        return;
    // The update event below runs other code that may release this skeleton; the scope delays the
    // deletion until this method has finished with its members.
    CSkeletonUseScope use;
    // The y direction is a setting of the whole runtime, not of one skeleton, so it is set before
    // the transforms are computed.
    spBone_setYDown(1);
    spBone* root = m_skeleton->root;
    const float sx = std::fabs(m_rootScaleX * xscale), sy = std::fabs(m_rootScaleY * yscale);
    const bool changed = m_dirty || frame != m_lastFrame || x != m_skeleton->x || y != m_skeleton->y ||
                         (root && (sx != root->scaleX || sy != root->scaleY || angle != root->rotation));
    if (changed) {
        const spTrackEntry* entry = m_state ? spAnimationState_getCurrent(m_state, 0) : nullptr;
        if (entry && entry->animation) {
            const int m = FramesOf(entry->animation);
            // Zero frames would make the remainders and the division below divide by zero; the
            // track then stays where it is.
            if (m > 0) {
                const int a = frame % m, o = m_lastFrame % m;
                int d = a - o;
                // With m = 30, going from frame 29 to 0 gives d = -29, and 29 >= 29 turns it into
                // 1. Going from 5 to 3 stays at -2 and runs the track backwards.
                if (o - a >= m - 1)
                    d += m;
                const spAnimation* current = m_currentAnimation ? m_currentAnimation : entry->animation;
                // One frame of a 1 s animation with m = 30 adds 1/30 s. The update advances the
                // other tracks by the same time, so they keep step with track 0.
                spAnimationState_update(m_state, (float)d / (float)m * current->duration);
                spAnimationState_apply(m_state, m_skeleton);
            }
        }
        m_lastFrame = frame;
        m_skeleton->x = x;
        m_skeleton->y = y;
        // The sign of the scale becomes a flip, since the root gets the absolute value: a setup
        // scale of 0.5 with xscale -2 gives root scale 1 and flipX set.
        m_skeleton->flipX = xscale * m_rootScaleX < 0;
        m_skeleton->flipY = yscale * m_rootScaleY < 0;
        // Written after the tracks are applied, so the caller's scale and angle replace what the
        // animation gave the root.
        if (root) {
            root->scaleX = sx;
            root->scaleY = sy;
            root->rotation = angle;
        }
        // An unchanged pose ends here only without an instance; with one, the update event must
        // still run and may move bones.
        m_dirty = false;
    } else if (!instance) {
        return;
    }
    // Raised between applying the tracks and computing world transforms, so bone changes made by
    // the event show in this pose and its bounds.
    if (instance)
        Perform_Event(instance, instance, EVENT_OTHER, SKELETON_EVENT_UPDATE);
    spSkeleton_updateWorldTransform(m_skeleton);
    // The bounds are built from world bone positions, so they must follow the world transform.
    if (m_bounds)
        spSkeletonBounds_update(m_bounds, m_skeleton, 1);
}

// Turns a time into the nearest frame number: with 30 frames in 1 s, 0.5 gives 15.5, cut to 15.
// Times past the end give larger numbers, which posing reduces by the frame count.
void CSkeletonInstance::SetAnimationTransformTime(float time, float x, float y, float xscale, float yscale,
                                                  float angle)
{
    const int n = FrameCount(0);
    int frame = 0;
    if (m_currentAnimation && m_currentAnimation->duration > 0.0f) {
        const double f = (double)time / m_currentAnimation->duration * n + 0.5;
        // Converting a value outside the int range is undefined; such values, and NaN, which fails
        // both comparisons, become frame 0.
        frame = f > -2147483648.0 && f < 2147483648.0 ? (int)f : 0;
    }
    SetAnimationTransform(frame, x, y, xscale, yscale, angle, nullptr);
}

// ---- Animations and frames ----

spAnimation* CSkeletonInstance::FirstAnimation() const
{
    return m_data && m_data->animationsCount > 0 ? m_data->animations[0] : nullptr;
}

bool CSkeletonInstance::SelectAnimation(const char* name)
{
    return SelectAnimationExt(name, 0);
}

// A null name picks the first animation on track 0 and fails on other tracks. The animation is set
// to loop, and a failure leaves the track unchanged.
bool CSkeletonInstance::SelectAnimationExt(const char* name, int track)
{
    if (!m_state || !m_data)
        return false;
    spAnimation* animation = name ? spSkeletonData_findAnimation(m_data, name) : track == 0 ? FirstAnimation() : nullptr;
    if (!animation || !spAnimationState_setAnimation(m_state, track, animation, 1))
        return false;
    // The new track entry starts at time 0, so the next pose must measure its step from frame 0.
    // Other tracks have no frame number of their own.
    if (track == 0) {
        m_lastFrame = 0;
        m_currentAnimation = animation;
    }
    return true;
}

// Gives an empty string, not null, when the track plays nothing. The name belongs to the skeleton
// data and must not be freed.
const char* CSkeletonInstance::GetAnimation(int track)
{
    const spTrackEntry* entry = m_state && track >= 0 ? spAnimationState_getCurrent(m_state, track) : nullptr;
    return entry && entry->animation ? entry->animation->name : "";
}

void CSkeletonInstance::ClearAnimation(int track)
{
    if (m_state && track >= 0 && track < m_state->tracksCount)
        spAnimationState_clearTrack(m_state, track);
}

// The runtime keeps the mix in this instance's own state data; the list entry lets the copy
// constructor repeat it.
void CSkeletonInstance::SetAnimationMix(const char* from, const char* to, float duration)
{
    if (!m_stateData || !from || !to)
        return;
    spAnimationStateData_setMixByName(m_stateData, from, to, duration);
    m_mixes.push_back({from, to, duration});
}

// An unknown name logs a warning and gives 0, the same value as an animation without length.
float CSkeletonInstance::GetDuration(const char* name)
{
    const spAnimation* animation = m_data && name ? spSkeletonData_findAnimation(m_data, name) : nullptr;
    if (!animation) {
        dbg_csol->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0.0f;
    }
    return animation->duration;
}

int CSkeletonInstance::GetFrames(const char* name)
{
    const spAnimation* animation = m_data && name ? spSkeletonData_findAnimation(m_data, name) : nullptr;
    if (!animation) {
        dbg_csol->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return FramesOf(animation);
}

int CSkeletonInstance::FrameCount(int track)
{
    const spTrackEntry* entry = m_state && track >= 0 ? spAnimationState_getCurrent(m_state, track) : nullptr;
    return entry ? FramesOf(entry->animation) : 0;
}

float CSkeletonInstance::ImageIndex(int track)
{
    const spTrackEntry* entry = m_state && track >= 0 ? spAnimationState_getCurrent(m_state, track) : nullptr;
    const float fps = (float)SkeletonFPS();
    if (!entry || !entry->animation || fps < 1.0f)
        return 0.0f;
    // Track time keeps growing as the animation loops, so it is wrapped: 1.25 s at 30 fps in a 1 s
    // animation passes 37.5 with a period of 30. That period is not rounded, unlike FramesOf.
    return fwrap(entry->time * fps, fps * entry->animation->duration);
}

void CSkeletonInstance::SetImageIndex(int track, int frame)
{
    spTrackEntry* entry = m_state && track >= 0 ? spAnimationState_getCurrent(m_state, track) : nullptr;
    const float fps = (float)SkeletonFPS();
    // A room speed of 0 would otherwise divide by zero below.
    if (!entry || !entry->animation || fps < 1.0f)
        return;
    entry->time = fwrap((float)frame, entry->animation->duration * fps) / fps;
    // Makes the next pose apply the new time even if its frame number is unchanged. m_lastFrame
    // stays as it was, so a different frame number still adds its step on top of this time.
    m_dirty = true;
}

// ---- Skins and attachments ----

void CSkeletonInstance::SelectSkin(const char* name)
{
    if (!m_skeleton)
        return;
    if (name)
        spSkeleton_setSkinByName(m_skeleton, name);
    else if (m_data->defaultSkin)
        spSkeleton_setSkin(m_skeleton, m_data->defaultSkin);
    // Brings in the new skin's attachments, and drops those placed by SetAttachment until they are
    // set again.
    spSkeleton_setSlotsToSetupPose(m_skeleton);
}

const char* CSkeletonInstance::GetSkin()
{
    return m_skeleton && m_skeleton->skin ? m_skeleton->skin->name : "";
}

spSlot* CSkeletonInstance::FindSlot(const char* name) const
{
    return m_skeleton && name ? spSkeleton_findSlot(m_skeleton, name) : nullptr;
}

// A null name empties the slot, while a name found nowhere leaves it as it was. runtimeOnly
// reaches a run-time attachment whose name a skin also uses.
void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool runtimeOnly)
{
    spSlot* slot = FindSlot(slotName);
    if (!slot)
        return;
    if (!name) {
        spSlot_setAttachment(slot, nullptr);
        return;
    }
    if (!runtimeOnly) {
        const int index = slot->data->index;
        // Searches all the data's skins, not just the one worn; the first match wins.
        for (int i = 0; i < m_data->skinsCount; ++i)
            if (spAttachment* a = spSkin_getAttachment(m_data->skins[i], index, name)) {
                spSlot_setAttachment(slot, a);
                return;
            }
    }
    for (spAttachment* a : m_attachments)
        if (strcmp(a->name, name) == 0) {
            spSlot_setAttachment(slot, a);
            return;
        }
}

// An unknown slot and an empty one both give an empty string.
const char* CSkeletonInstance::GetAttachment(const char* slotName)
{
    const spSlot* slot = FindSlot(slotName);
    return slot && slot->attachment ? slot->attachment->name : "";
}

// Searches in the order SetAttachment uses without runtimeOnly. The result is the attachment's own
// name, valid while that attachment lives, not the caller's pointer.
const char* CSkeletonInstance::FindAttachment(const char* slotName, const char* name)
{
    const spSlot* slot = FindSlot(slotName);
    if (!slot || !name)
        return nullptr;
    for (int i = 0; i < m_data->skinsCount; ++i)
        if (const spAttachment* a = spSkin_getAttachment(m_data->skins[i], slot->data->index, name))
            return a->name;
    for (const spAttachment* a : m_attachments)
        if (strcmp(a->name, name) == 0)
            return a->name;
    return nullptr;
}

bool CSkeletonInstance::CreateAttachment(const char* name, CSprite* sprite, int frame, float xorigin, float yorigin,
                                         float xscale, float yscale, float angle)
{
    if (!sprite)
        return false;
    const KZTPageEntry* entry = nullptr;
    if (sprite->m_ppTPE && sprite->m_numb > 0 && sprite->m_kind == SPRITE_KIND_BITMAP) {
        // The remainder keeps the sign of the frame, so negatives are lifted back: of 4 frames, -1
        // gives -1 and then 3.
        int f = frame % sprite->m_numb;
        if (f < 0)
            f += sprite->m_numb;
        entry = sprite->m_ppTPE[f];
    }
    const STextureEntry* page = entry ? TPageEntry_Page(entry) : nullptr;
    if (!page) {
        rel_csol->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                         sprite->m_pName ? sprite->m_pName : "");
        return false;
    }
    // Turns pixels on the texture page into fractions of it: with a scale of 1/256, x = 64 and w =
    // 32 run from 0.25 to 0.375.
    const float left = entry->x * page->uScale, top = entry->y * page->vScale;
    const float right = (entry->x + entry->w) * page->uScale, bottom = (entry->y + entry->h) * page->vScale;
    return CreateAttachment(name, sprite->m_pName, entry->texture, sprite->m_width, sprite->m_height, left, top, right,
                            bottom, xorigin, yorigin, xscale, yscale, angle);
}

// Wraps an existing texture in an atlas of one page and one region, so that the runtime's own
// loader can make the attachment. No texture is created.
bool CSkeletonInstance::CreateAttachment(const char* name, const char* pageName, int texture, int width, int height,
                                         float left, float top, float right, float bottom, float x, float y,
                                         float xscale, float yscale, float rotation)
{
    if (!m_data || !name)
        return false;
    spAtlas* atlas = spAtlas_create("", 0, "", nullptr);
    if (!atlas)
        return false;
    spAtlasPage* page = spAtlasPage_create(atlas, pageName ? pageName : "");
    // The id travels in the pointer field. The page dispose hook frees textures only while a
    // skeleton sprite is destroyed, so dropping this atlas leaves the shared texture alone.
    page->rendererObject = (void*)(intptr_t)texture;
    const Texture* surface = GR_Texture_Get_Surface(texture);
    const STextureEntry* entry = texture >= 0 && texture < tex_numb ? tex_textures[texture] : nullptr;
    // The scale is one over the page size, so 1/1024 gives 1024; rounding absorbs float error.
    // Without a usable entry the attachment's own size stands in.
    page->width = entry && surface && entry->uScale > 0 ? (int)std::lround(1.0f / entry->uScale) : width;
    page->height = entry && surface && entry->vScale > 0 ? (int)std::lround(1.0f / entry->vScale) : height;
    spAtlasRegion* region = spAtlasRegion_create(atlas, page, name);
    region->width = region->originalWidth = width;
    region->height = region->originalHeight = height;
    region->index = -1;
    region->u = left;
    region->v = top;
    region->u2 = right;
    region->v2 = bottom;
    spAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    // The last argument is the path by which the loader finds the region, so it must equal the
    // name the region was created with.
    spAttachment* attachment = spAttachmentLoader_createAttachment(
        loader, m_data->skinsCount > 0 ? m_data->skins[0] : nullptr, SP_ATTACHMENT_REGION, name, name);
    spAttachmentLoader_dispose(loader);
    // Nothing owns the atlas until StoreAttachment, so a failure must dispose it here.
    if (!attachment) {
        spAtlas_dispose(atlas);
        return false;
    }
    auto* a = (spRegionAttachment*)attachment;
    a->width = (float)width;
    a->height = (float)height;
    a->x = x;
    a->y = y;
    a->scaleX = xscale;
    a->scaleY = yscale;
    a->rotation = rotation;
    // Corner offsets are derived from size, position, scale and rotation, so this has to follow
    // all of those assignments.
    spRegionAttachment_updateOffset(a);
    StoreAttachment(attachment, atlas);
    return true;
}

// Ownership passes to the instance. Both lists grow together, so entry i of one belongs to entry i
// of the other, and the destructor frees them.
void CSkeletonInstance::StoreAttachment(spAttachment* attachment, spAtlas* atlas)
{
    m_attachments.push_back(attachment);
    m_atlases.push_back(atlas);
}

// Copies placement and size, but takes the image from the given atlas's first region. The copy is
// not stored here: the caller owns it and must keep the atlas alive as long.
spAttachment* CSkeletonInstance::CloneAttachment(const spAttachment* attachment, spAtlas* atlas)
{
    if (!attachment || attachment->type != SP_ATTACHMENT_REGION || !atlas || atlas->regionsCount < 1)
        return nullptr;
    spAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    spAttachment* copy = spAttachmentLoader_createAttachment(loader, nullptr, SP_ATTACHMENT_REGION, attachment->name,
                                                             atlas->regions[0]->name);
    spAttachmentLoader_dispose(loader);
    if (!copy)
        return nullptr;
    const auto* from = (const spRegionAttachment*)attachment;
    auto* to = (spRegionAttachment*)copy;
    to->x = from->x;
    to->y = from->y;
    to->scaleX = from->scaleX;
    to->scaleY = from->scaleY;
    to->rotation = from->rotation;
    to->width = from->width;
    to->height = from->height;
    spRegionAttachment_updateOffset(to);
    return copy;
}
