// Skeleton-animated sprites.
// TODO: placeholder until skeletal animation exists.

#include "particles/Skeleton.h"

CInstance* CSkeletonSprite::ms_drawInstance = nullptr;

CSkeletonSprite::CSkeletonSprite(char*, uint32_t, uint32_t, uint32_t, int32_t, int32_t) {}
CSkeletonSprite::CSkeletonSprite(const char*) {}
CSkeletonSprite::~CSkeletonSprite() = default;
bool CSkeletonSprite::HasData() const { return false; }
void CSkeletonSprite::Draw(int, float, float, float, float, float, uint32_t, float) {}

bool CSkeletonInstance::ComputeBoundingBox(tagKZRECT*, int, float, float, float, float, float) { return false; }

bool CSkeletonInstance::PointCollision(int, float, float, float, float, float, float, float) { return false; }

bool CSkeletonInstance::RectangleCollision(int, float, float, float, float, float, float, float, float, float)
{
    return false;
}

bool CSkeletonInstance::EllipseCollision(int, float, float, float, float, float, const tagKZRECT*) { return false; }

bool CSkeletonInstance::LineCollision(int, float, float, float, float, float, float, float, float, float)
{
    return false;
}

bool CSkeletonInstance::SkeletonCollision(int, float, float, float, float, float, CSkeletonInstance*, int, float,
                                          float, float, float, float)
{
    return false;
}

bool CSkeletonInstance::SpriteCollision(int, float, float, float, float, float, CSprite*, const tagKZRECT*, int, float,
                                        float, float, float, float)
{
    return false;
}
