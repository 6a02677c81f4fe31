// Skeleton-animated sprites: the posed skeleton of one instance, its bounds and its collision
// tests against points, shapes, sprites and other skeletons.
// TODO(skeletons): placeholder until skeletal animation exists: no skeleton state is ever made,
// skeleton sprites hold no data and draw nothing, every test answers false and every query
// answers "nothing there".
#pragma once

#include "core/KZRect.h"

#include <cstdint>

class CInstance;
class CSprite;

class CSkeletonInstance {
public:
    // Poses the skeleton and writes its bounds into box; false without bounding-box attachments.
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

    // Animation state. Names are those of the skeleton data; a track of 0 is the main one.
    // Sets the looping animation of track 0 / of a track; false for an unknown name.
    bool SelectAnimation(const char* name);
    bool SelectAnimationExt(const char* name, int track);
    // The name of the animation on a track; empty when none.
    const char* GetAnimation(int track);
    // Empties a track.
    void ClearAnimation(int track);
    // The blend time between two animations, in seconds.
    void SetAnimationMix(const char* from, const char* to, float duration);
    // An animation's length in seconds / in frames; 0 with a warning line for an unknown name.
    float GetDuration(const char* name);
    int GetFrames(const char* name);
    // The current frame of a track; sets it.
    float ImageIndex(int track);
    void SetImageIndex(int track, int frame);
    // The skin by name; the current skin's name (empty when none).
    void SelectSkin(const char* name);
    const char* GetSkin();
    // Shows the named attachment in a slot (null empties it); with runtimeOnly only attachments
    // made by CreateAttachment are looked at.
    void SetAttachment(const char* slot, const char* name, bool runtimeOnly);
    // The name of the slot's current attachment; empty when none.
    const char* GetAttachment(const char* slot);
    // The name when an attachment of that name exists for the slot, else null.
    const char* FindAttachment(const char* slot, const char* name);
    // A region attachment from a sprite frame; false when it cannot be made.
    bool CreateAttachment(const char* name, CSprite* sprite, int frame, float xorigin, float yorigin, float xscale,
                          float yscale, float angle);
    // Fill a ds_map from a bone's setup data or current state, or set the bone from the map;
    // false when the bone or the map is missing.
    bool GetBoneData(const char* bone, int map);
    bool SetBoneData(const char* bone, int map);
    bool GetBoneState(const char* bone, int map);
    bool SetBoneState(const char* bone, int map);
    // The world bounds of the bounding-box attachments; false when there are none.
    bool GetBoundingBox(float* minX, float* minY, float* maxX, float* maxY);
    int GetNumBoundingBoxAttachments();
    // Name, point count and (when points is not null) the x, y world coordinates of bounding box
    // index; false when there is no such attachment.
    bool GetBoundingBoxAttachment(int index, const char** name, int* count, float* points);

    bool m_drawCollision = false; // draw the collision outlines with the skeleton
};

class CSkeletonSprite {
public:
    // Skeleton data of a "SPRT" record: the skeleton text (unscrambled in place), the lengths of
    // it and of the atlas text that follows it, and the atlas texture's byte size and size.
    CSkeletonSprite(char* data, uint32_t jsonLength, uint32_t atlasLength, uint32_t textureBytes, int32_t textureWidth,
                    int32_t textureHeight);
    // Loads "<name>.json" and "<name>.atlas" beside a ".json" path.
    explicit CSkeletonSprite(const char* path);
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;
    // True when the skeleton, its data and its atlas all exist.
    bool HasData() const;
    // Draws the skeleton of the instance being drawn.
    void Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Draws an animation and skin at a frame (with the instance's skeleton state when it has
    // one, else a temporary one), at a time in seconds, or with a copy of a given skeleton state.
    void Draw(const char* animation, const char* skin, int frame, float x, float y, float xscale, float yscale,
              float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale, float yscale,
                  float angle, uint32_t colour, float alpha);
    void DrawFrame(CSkeletonInstance* skeleton, const char* animation, const char* skin, float frame, float x, float y,
                   float xscale, float yscale, float angle, uint32_t colour, float alpha);
    // Draws the collision outlines of an animation frame.
    void DrawCollision(const char* animation, int frame, float x, float y, float xscale, float yscale, float angle,
                       uint32_t colour);
    // Append to a ds_list the animation names, the skin names, or one new ds_map per slot with
    // "name", "bone" and "attachment".
    void GetAnimationList(int list);
    void GetSkinList(int list);
    void GetSlotData(int list);

    // The instance being drawn or tested; collision tests set it around posing and restore it.
    static CInstance* ms_drawInstance;
};
