// Skeleton-animated sprites over the skeleton runtime (particles/skeleton/SkeletonRuntime.h).
//
// CSkeletonSprite holds the parsed skeleton of one sprite of the skeleton kind: loaded from a
// "SPRT" record (scrambled skeleton and atlas texts followed by the page image) or from a
// ".json" file beside its ".atlas" file, and drawn with the batcher's textured triangles.
//
// CSkeletonInstance is one instance's own posable skeleton: animation tracks with mixes, a skin,
// attachments made at run time from ordinary sprites, bones, animation events and the bounding
// polygons that collisions test. The instance's image index drives the animation: each pose turns
// the change of the frame number since the last pose into animation time.
#pragma once

#include "core/KZRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class CSprite;
struct spAnimation;
struct spAnimationState;
struct spAnimationStateData;
struct spAtlas;
struct spAttachment;
struct spEvent;
struct spSkeleton;
struct spSkeletonBounds;
struct spSkeletonData;
struct spSkeletonJson;
struct spSlot;

// Other-event sub-types raised on the instance: every pose of it, and every animation event.
constexpr int SKELETON_EVENT_UPDATE = 58;
constexpr int SKELETON_EVENT_ANIMATION = 59;

class CSkeletonSprite;

// While one lives, CSkeletonInstance::Release keeps deletions back: a pose raises events whose
// handlers may change an instance's sprite while its skeleton is still in use up the stack.
class CSkeletonUseScope {
public:
    CSkeletonUseScope();
    ~CSkeletonUseScope();
    CSkeletonUseScope(const CSkeletonUseScope&) = delete;
    CSkeletonUseScope& operator=(const CSkeletonUseScope&) = delete;
};

class CSkeletonInstance {
public:
    // A skeleton in the setup pose of the sprite's data (nothing when the sprite has none).
    explicit CSkeletonInstance(CSkeletonSprite* sprite);
    // A copy of another instance's skeleton: animation, skin, run-time attachments, shown
    // attachments, mixes, collision drawing and pose.
    explicit CSkeletonInstance(const CSkeletonInstance* source);
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // Deletes a skeleton now, or when the outermost CSkeletonUseScope ends. Accepts null.
    static void Release(CSkeletonInstance* skeleton);

    // Builds the skeleton, animation state, skin and bounds of the data (not owned).
    void SetupSkeletonData(spSkeletonData* data);

    // ---- Posing ----
    // Poses the skeleton for a frame number, position, scale and angle (degrees); raises the
    // update event on instance when given. Frames to time: see the source.
    void SetAnimationTransform(int frame, float x, float y, float xscale, float yscale, float angle,
                               CInstance* instance);
    // The same for a time in seconds into the track-0 animation.
    void SetAnimationTransformTime(float time, float x, float y, float xscale, float yscale, float angle);

    // ---- Bounds and collision tests; each poses first (without raising events itself) ----
    // The bounds rounded to whole pixels; false before the first pose or without polygons.
    bool ComputeBoundingBox(tagKZRECT* box, int frame, float x, float y, float xscale, float yscale, float angle);
    // The point lies in a bounding polygon of the posed skeleton.
    bool PointCollision(int frame, float x, float y, float xscale, float yscale, float angle, float px, float py);
    // The rectangle's diagonal or an edge crosses a bounding polygon.
    bool RectangleCollision(int frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                            float x2, float y2);
    // A point of the ellipse inscribed in rect lies in a bounding polygon.
    bool EllipseCollision(int frame, float x, float y, float xscale, float yscale, float angle, const tagKZRECT* rect);
    // The segment crosses a bounding polygon.
    bool LineCollision(int frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                       float x2, float y2);
    // An edge of one skeleton's bounding polygons crosses the other's.
    bool SkeletonCollision(int frame, float x, float y, float xscale, float yscale, float angle,
                           CSkeletonInstance* other, int otherFrame, float otherX, float otherY, float otherXscale,
                           float otherYscale, float otherAngle);
    // A solid pixel of the placed sprite lies in a bounding polygon.
    bool SpriteCollision(int frame, float x, float y, float xscale, float yscale, float angle, CSprite* sprite,
                         const tagKZRECT* spriteBox, int spriteFrame, float spriteX, float spriteY,
                         float spriteXscale, float spriteYscale, float spriteAngle);
    // The box round the polygons of the last pose; false when it had none.
    bool GetBoundingBox(float* minX, float* minY, float* maxX, float* maxY);
    int GetNumBoundingBoxAttachments();
    // Name, point count and (when points is not null) the x, y world coordinates of polygon
    // index of the last pose; false when there is no such polygon. Each output is optional.
    bool GetBoundingBoxAttachment(int index, const char** name, int* count, float* points);

    // ---- Animations and frames. Names are those of the skeleton data ----
    // The named (null: the first) animation loops on track 0; false when there is none.
    bool SelectAnimation(const char* name);
    // The named animation loops on a track (null: the first on track 0, nothing elsewhere).
    bool SelectAnimationExt(const char* name, int track);
    // The name of the animation on a track; empty when none.
    const char* GetAnimation(int track);
    void ClearAnimation(int track);
    // The mix time between two animations, in seconds; kept for copies.
    void SetAnimationMix(const char* from, const char* to, float duration);
    // An animation's length in seconds / in frames; 0 with a warning line for an unknown name.
    float GetDuration(const char* name);
    int GetFrames(const char* name);
    // Frames of the animation on a track; 0 for a bad or empty track.
    int FrameCount(int track);
    // The current frame of a track; sets it.
    float ImageIndex(int track);
    void SetImageIndex(int track, int frame);

    // ---- Skins and attachments ----
    // The named skin (null: the default one), slots back to the setup pose.
    void SelectSkin(const char* name);
    const char* GetSkin();
    // Shows the named attachment in a slot (null empties it): from the skins in order, then the
    // run-time attachments; with runtimeOnly only the latter.
    void SetAttachment(const char* slot, const char* name, bool runtimeOnly);
    // The name of the slot's current attachment; empty when none.
    const char* GetAttachment(const char* slot);
    // The name when a skin has that attachment for the slot or a run-time one has the name.
    const char* FindAttachment(const char* slot, const char* name);
    // A run-time region attachment from one frame of an ordinary sprite; false (with a message)
    // when the sprite has no texture-page entries.
    bool CreateAttachment(const char* name, CSprite* sprite, int frame, float xorigin, float yorigin, float xscale,
                          float yscale, float angle);
    // A run-time region attachment over a texture's rectangle (texture coordinates 0..1).
    bool CreateAttachment(const char* name, const char* pageName, int texture, int width, int height, float left,
                          float top, float right, float bottom, float x, float y, float xscale, float yscale,
                          float rotation);
    // Adds an attachment and its atlas (both then owned) to the run-time lists.
    void StoreAttachment(spAttachment* attachment, spAtlas* atlas);
    // A new region attachment made again from the atlas's first region, with the placement of
    // attachment; null when it cannot be made.
    spAttachment* CloneAttachment(const spAttachment* attachment, spAtlas* atlas);

    // ---- Bones: fill a ds_map from a bone or set the bone from the map ----
    // False when the bone or the map does not exist.
    bool GetBoneData(const char* bone, int map);
    bool SetBoneData(const char* bone, int map);
    bool GetBoneState(const char* bone, int map);
    bool SetBoneState(const char* bone, int map);

    // Raises the animation event on the instance being drawn or tested.
    void EventCallback(int track, int type, spEvent* event);

    spSkeleton* Skeleton() const { return m_skeleton; }
    spSkeletonData* Data() const { return m_data; }
    spAnimationState* State() const { return m_state; }
    spSkeletonBounds* Bounds() const { return m_bounds; }
    const std::vector<spAttachment*>& RuntimeAttachments() const { return m_attachments; }

    int m_lastFrame = 0;
    bool m_drawCollision = false; // draw the collision outlines with the skeleton
    bool m_dirty = false;         // the next pose is computed whatever changed

private:
    struct SMix {
        std::string from, to;
        float duration;
    };
    // Poses without raising events, for the tests.
    void Pose(int frame, float x, float y, float xscale, float yscale, float angle);
    spAnimation* FirstAnimation() const;
    int FramesOf(const spAnimation* animation) const;
    spSlot* FindSlot(const char* name) const;

    float m_rootScaleX = 1.0f, m_rootScaleY = 1.0f;
    std::vector<spAttachment*> m_attachments; // run-time attachments, owned
    std::vector<spAtlas*> m_atlases;          // one per run-time attachment, owned
    std::vector<SMix> m_mixes;
    spSkeleton* m_skeleton = nullptr;
    spSkeletonBounds* m_bounds = nullptr;
    spAnimation* m_currentAnimation = nullptr; // last selected on track 0
    spAnimationState* m_state = nullptr;
    spAnimationStateData* m_stateData = nullptr;
    spSkeletonData* m_data = nullptr; // the sprite's; not owned
};

class CSkeletonSprite {
public:
    // Skeleton data of a "SPRT" record: the skeleton text, the atlas text and the page image
    // back to back (the texts scrambled), their lengths and the page's size. Null data, or
    // texts that do not read, leave the sprite without data.
    CSkeletonSprite(const char* data, uint32_t jsonLength, uint32_t atlasLength, uint32_t textureBytes,
                    int32_t textureWidth, int32_t textureHeight);
    // Loads "<name>.atlas" and "<name>.json" beside a ".json" path through the file layer.
    explicit CSkeletonSprite(const char* path);
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Reads "<directory><name>.atlas" and "<directory><name>.json"; the progress and errors go
    // to the debug console.
    bool LoadFromFile(const char* name, const char* directory);
    // True when the reader, the skeleton data and the atlas all exist.
    bool HasData() const;
    spSkeletonData* Data() const { return m_pData; }

    // Draws the skeleton of the instance being drawn (else a pose of the first animation).
    void Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Draws an animation and skin at a frame (with the instance's skeleton when it has one, else
    // a temporary one), at a time in seconds, or with a copy of a given skeleton.
    void Draw(const char* animation, const char* skin, int frame, float x, float y, float xscale, float yscale,
              float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale, float yscale,
                  float angle, uint32_t colour, float alpha);
    void DrawFrame(CSkeletonInstance* skeleton, const char* animation, const char* skin, float frame, float x, float y,
                   float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Draws the collision outlines of an animation frame in the current drawing colour.
    void DrawCollision(const char* animation, int frame, float x, float y, float xscale, float yscale, float angle,
                       uint32_t colour);

    // Draws every attachment of a posed skeleton tinted by colour (0x00BBGGRR) and alpha.
    static void DrawSkeleton(const spSkeleton* skeleton, uint32_t colour, float alpha);
    static void DrawRegion(const spSlot* slot, uint32_t vertexColour);
    static void DrawMesh(const spSlot* slot, uint32_t vertexColour);
    // The box and every polygon of the bounds as lines.
    static void DrawCollisionBounds(const spSkeletonBounds* bounds);

    // Append to a ds_list the animation names, the skin names, or one new ds_map per slot with
    // "name", "bone" and "attachment" ("(none)" for no setup attachment).
    void GetAnimationList(int list);
    void GetSkinList(int list);
    void GetSlotData(int list);

    // The instance being drawn or tested; collision tests set it around posing and restore it.
    static CInstance* ms_drawInstance;

private:
    spSkeletonJson* m_pJson = nullptr;
    spSkeletonData* m_pData = nullptr;
    spAtlas* m_pAtlas = nullptr;
};

// Reverses the scrambling of a skeleton sprite record's texts, in place.
void SkeletonText_Unscramble(uint8_t* text, size_t length);
