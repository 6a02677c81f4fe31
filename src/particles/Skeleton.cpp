// Skeleton-animated sprites.
// TODO(skeletons): placeholder until skeletal animation exists.

#include "particles/Skeleton.h"

// Answers the skeleton sprite and instance calls defined here without holding a skeleton: calls
// with a yes-or-no result return false, lengths, counts and frame numbers are zero, and the
// drawing, setter and list calls return at once. Constructing a sprite stores nothing, so HasData,
// the queries and the collision tests agree that there is no skeleton. The one piece of state is
// ms_drawInstance, shared by the whole class. It starts null, and CSkeletonInstance::EventCallback
// raises nothing while it is null.
CInstance* CSkeletonSprite::ms_drawInstance = nullptr;

// The arguments are dropped and no pointer to the buffer is kept. m_pJson, m_pData and m_pAtlas
// stay at their null initialisers, so Data() returns null.
CSkeletonSprite::CSkeletonSprite(char*, uint32_t, uint32_t, uint32_t, int32_t, int32_t) {}
CSkeletonSprite::CSkeletonSprite(const char*) {}
// Default destruction does not free what the raw pointers refer to; after either constructor they
// are null.
CSkeletonSprite::~CSkeletonSprite() = default;
bool CSkeletonSprite::HasData() const { return false; }
void CSkeletonSprite::Draw(int, float, float, float, float, float, uint32_t, float) {}

// The box is not written, so a caller must check the result before reading it.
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

bool CSkeletonInstance::SelectAnimation(const char*) { return false; }
bool CSkeletonInstance::SelectAnimationExt(const char*, int) { return false; }
// Returns a string literal: the pointer is not null, stays valid for the whole run and must not be
// freed.
const char* CSkeletonInstance::GetAnimation(int) { return ""; }
void CSkeletonInstance::ClearAnimation(int) {}
void CSkeletonInstance::SetAnimationMix(const char*, const char*, float) {}
// A caller that divides by the duration has to allow for zero.
float CSkeletonInstance::GetDuration(const char*) { return 0.0f; }
int CSkeletonInstance::GetFrames(const char*) { return 0; }
float CSkeletonInstance::ImageIndex(int) { return 0.0f; }
void CSkeletonInstance::SetImageIndex(int, int) {}
void CSkeletonInstance::SelectSkin(const char*) {}
const char* CSkeletonInstance::GetSkin() { return ""; }
void CSkeletonInstance::SetAttachment(const char*, const char*, bool) {}
const char* CSkeletonInstance::GetAttachment(const char*) { return ""; }
// Null stands for "not found", whereas GetAttachment returns a usable pointer, so test this one
// before treating it as text.
const char* CSkeletonInstance::FindAttachment(const char*, const char*) { return nullptr; }

bool CSkeletonInstance::CreateAttachment(const char*, CSprite*, int, float, float, float, float, float)
{
    return false;
}

// The map index is not looked up: the map keeps its contents and the result is the only signal.
bool CSkeletonInstance::GetBoneData(const char*, int) { return false; }
bool CSkeletonInstance::SetBoneData(const char*, int) { return false; }
bool CSkeletonInstance::GetBoneState(const char*, int) { return false; }
bool CSkeletonInstance::SetBoneState(const char*, int) { return false; }
bool CSkeletonInstance::GetBoundingBox(float*, float*, float*, float*) { return false; }
int CSkeletonInstance::GetNumBoundingBoxAttachments() { return 0; }
// None of the three outputs is written.
bool CSkeletonInstance::GetBoundingBoxAttachment(int, const char**, int*, float*) { return false; }

void CSkeletonSprite::Draw(const char*, const char*, int, float, float, float, float, float, uint32_t, float,
                           CInstance*)
{
}

void CSkeletonSprite::DrawTime(const char*, const char*, float, float, float, float, float, float, uint32_t, float) {}

void CSkeletonSprite::DrawFrame(CSkeletonInstance*, const char*, const char*, float, float, float, float, float,
                                float, uint32_t, float)
{
}

void CSkeletonSprite::DrawCollision(const char*, int, float, float, float, float, float, uint32_t) {}
// Nothing is appended; the list keeps what it held.
void CSkeletonSprite::GetAnimationList(int) {}
void CSkeletonSprite::GetSkinList(int) {}
void CSkeletonSprite::GetSlotData(int) {}
