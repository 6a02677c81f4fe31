// Skeleton-animated sprites: the posed skeleton of one instance, its bounds and its collision
// tests against points, shapes, sprites and other skeletons.
// TODO: placeholder until skeletal animation exists: no skeleton state is ever made, skeleton
// sprites hold no data and draw nothing, and every test answers false.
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

    // The instance being drawn or tested; collision tests set it around posing and restore it.
    static CInstance* ms_drawInstance;
};
