// Collision tests of one instance against a point, a rectangle, an ellipse, a segment or
// another instance. Each test rejects on the bounding box first, then, when precision is
// asked for and the mask sprite has per-pixel masks, hands the exact test to the sprite (or,
// for skeleton-animated sprites, to the posed skeleton). The box is brought up to date before
// every test, so callers never see a stale one.

#include "gameloop/Instance.h"

#include "assets/Sprite.h"
#include "gameloop/CollisionMath.h"
#include "gameloop/Options.h"
#include "particles/Skeleton.h"
#include "vm/Profiler.h"

namespace {

// The frame handed to precise tests: the image index truncated toward zero.
int Frame(const CInstance* inst) { return Collision_Trunc(const_cast<CInstance*>(inst)->ImageIndex()); }

// Brings the box up to date: a skeleton's own bounds when it has any (then the mask is
// precise), and a still dirty box recomputed with the tree update.
void UpdateBox(CInstance* inst)
{
    if (CSkeletonInstance* skeleton = inst->SkeletonAnimation()) {
        CInstance* drawn = CSkeletonSprite::ms_drawInstance;
        CSkeletonSprite::ms_drawInstance = inst;
        bool posed = skeleton->ComputeBoundingBox(&inst->i_bbox, Frame(inst), inst->i_x, inst->i_y,
                                                  inst->i_imagescalex, inst->i_imagescaley, inst->i_imageangle);
        CSkeletonSprite::ms_drawInstance = drawn;
        if (posed) {
            inst->i_bboxdirty = false;
            inst->i_precise = true;
        }
    }
    if (inst->i_bboxdirty)
        inst->Compute_BoundingBox(true);
}

// The rectangle (corners in any order) overlaps the box, in single precision.
bool RectTouchesBox(const tagKZRECT& b, float x1, float y1, float x2, float y2)
{
    const float minX = x1 < x2 ? x1 : x2, maxX = x1 < x2 ? x2 : x1;
    const float minY = y1 < y2 ? y1 : y2, maxY = y1 < y2 ? y2 : y1;
    return minX < (float)b.right + 1.0f && maxX >= (float)b.left && minY < (float)b.bottom + 1.0f &&
           maxY >= (float)b.top;
}

// Inclusive overlap of two boxes.
bool BoxesOverlap(const tagKZRECT& a, const tagKZRECT& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// The rectangle's corners rounded to nearest: min x, min y, max x, max y.
tagKZRECT RoundedRect(float x1, float y1, float x2, float y2)
{
    tagKZRECT r;
    r.left = Collision_Round(x1 < x2 ? x1 : x2);
    r.top = Collision_Round(y1 < y2 ? y1 : y2);
    r.right = Collision_Round(x1 < x2 ? x2 : x1);
    r.bottom = Collision_Round(y1 < y2 ? y2 : y1);
    return r;
}

// Keeps the profiler's node open for a scope while profiling is on.
struct SProfileNode {
    bool open;
    SProfileNode(int kind, int id) : open(g_bProfile)
    {
        if (open)
            g_Profiler.Push(kind, id);
    }
    ~SProfileNode()
    {
        if (open)
            g_Profiler.Pop();
    }
};

} // namespace

bool CInstance::Collision_Point(float x, float y, bool precise)
{
    UpdateBox(this);
    if (!((float)i_bbox.left <= x && x < (float)i_bbox.right + 1.0f && (float)i_bbox.top <= y &&
          y < (float)i_bbox.bottom + 1.0f))
        return false;
    if (i_marked)
        return false;
    CSprite* mask = MaskSprite();
    if (!mask || mask->m_numb <= 0)
        return false;
    if (!precise)
        return true;
    // NOTE: this test reads the sprite's own flag; the other tests read i_precise.
    if (!mask->m_precise)
        return true;
    if (CSkeletonInstance* skeleton = SkeletonAnimation())
        return skeleton->PointCollision(Frame(this), i_x, i_y, i_imagescalex, i_imagescaley, i_imageangle, x, y);
    return mask->PreciseCollisionPoint(Frame(this), &i_bbox, Collision_Round(i_x), Collision_Round(i_y), i_imagescalex,
                                       i_imagescaley, i_imageangle, Collision_Round(x), Collision_Round(y));
}

bool CInstance::Collision_Rectangle(float x1, float y1, float x2, float y2, bool precise)
{
    UpdateBox(this);
    if (!RectTouchesBox(i_bbox, x1, y1, x2, y2) || i_marked)
        return false;
    if (!precise || !i_precise)
        return true;
    CSprite* mask = MaskSprite();
    if (!mask || mask->m_numb <= 0)
        return false;
    if (CSkeletonInstance* skeleton = SkeletonAnimation())
        return skeleton->RectangleCollision(Frame(this), i_x, i_y, i_imagescalex, i_imagescaley, i_imageangle, x1, y1,
                                            x2, y2);
    const tagKZRECT rect = RoundedRect(x1, y1, x2, y2);
    return mask->PreciseCollisionRectangle(Frame(this), &i_bbox, Collision_Round(i_x), Collision_Round(i_y),
                                           i_imagescalex, i_imagescaley, i_imageangle, &rect);
}

bool CInstance::Collision_Ellipse(float x1, float y1, float x2, float y2, bool precise)
{
    UpdateBox(this);
    if (!RectTouchesBox(i_bbox, x1, y1, x2, y2) || i_marked)
        return false;
    if (Collision_Round(x1) == Collision_Round(x2) || Collision_Round(y1) == Collision_Round(y2))
        return Collision_Rectangle(x1, y1, x2, y2, precise);
    const tagKZRECT e = RoundedRect(x1, y1, x2, y2);
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const tagKZRECT& b = i_bbox;
    // When the centre lies in the box's column or row the shapes overlap (the rectangles do);
    // otherwise the box corner nearest the ellipse decides.
    bool hit = ((float)b.left <= cx && cx <= (float)b.right) || ((float)b.top <= cy && cy <= (float)b.bottom);
    if (!hit)
        hit = InEll(&e, b.left, b.top) || InEll(&e, b.left, b.bottom) || InEll(&e, b.right, b.top) ||
              InEll(&e, b.right, b.bottom);
    if (!hit)
        return false;
    if (!precise || !i_precise)
        return true;
    if (CSkeletonInstance* skeleton = SkeletonAnimation())
        return skeleton->EllipseCollision(Frame(this), (float)Collision_Round(i_x), (float)Collision_Round(i_y),
                                          i_imagescalex, i_imagescaley, i_imageangle, &e);
    CSprite* mask = MaskSprite();
    if (!mask || mask->m_numb <= 0)
        return false;
    return mask->PreciseCollisionEllipse(Frame(this), &i_bbox, Collision_Round(i_x), Collision_Round(i_y),
                                         i_imagescalex, i_imagescaley, i_imageangle, &e);
}

bool CInstance::Collision_Line(float x1, float y1, float x2, float y2, bool precise)
{
    UpdateBox(this);
    if (!RectTouchesBox(i_bbox, x1, y1, x2, y2) || i_marked)
        return false;
    if (x2 < x1) {
        float t = x1;
        x1 = x2;
        x2 = t;
        t = y1;
        y1 = y2;
        y2 = t;
    }
    // Clip to the box's columns; the extent test above keeps both divisors positive.
    const float left = (float)i_bbox.left, rightEdge = (float)i_bbox.right + 1.0f;
    if (x1 < left) {
        y1 += (y2 - y1) * (left - x1) / (x2 - x1);
        x1 = left;
    }
    if (rightEdge < x2) {
        y2 += (y2 - y1) * (rightEdge - x2) / (x2 - x1);
        x2 = rightEdge;
    }
    if (y1 < (float)i_bbox.top && y2 < (float)i_bbox.top)
        return false;
    if (y1 >= (float)i_bbox.bottom + 1.0f && y2 >= (float)i_bbox.bottom + 1.0f)
        return false;
    if (!precise || !i_precise)
        return true;
    CSprite* mask = MaskSprite();
    if (!mask || mask->m_numb <= 0)
        return false;
    if (CSkeletonInstance* skeleton = SkeletonAnimation())
        return skeleton->LineCollision(Frame(this), i_x, i_y, i_imagescalex, i_imagescaley, i_imageangle, x1, y1, x2,
                                       y2);
    return mask->PreciseCollisionLine(Frame(this), &i_bbox, Collision_Round(i_x), Collision_Round(i_y), i_imagescalex,
                                      i_imagescaley, i_imageangle, Collision_Round(x1), Collision_Round(y1),
                                      Collision_Round(x2), Collision_Round(y2));
}

bool CInstance::Collision_Instance(CInstance* other, bool precise)
{
    if (!other || other == this || i_marked || other->i_marked)
        return false;
    SProfileNode node(6, 1);
    if (SkeletonAnimation())
        return Collision_Skeleton(other, precise);
    if (other->SkeletonAnimation())
        return other->Collision_Skeleton(this, precise);
    if (other->i_bboxdirty)
        other->Compute_BoundingBox(true);
    if (i_bboxdirty)
        Compute_BoundingBox(true);
    if (!BoxesOverlap(i_bbox, other->i_bbox))
        return false;
    CSprite* mask = MaskSprite();
    CSprite* otherMask = other->MaskSprite();
    if (!mask || !otherMask || mask->m_numb <= 0 || otherMask->m_numb <= 0)
        return false;
    if (!precise)
        return true;
    if (!mask->m_precise && !otherMask->m_precise)
        return true;
    // Fast collision hands truncated positions to the mask test, the default rounded ones.
    auto place = option_use_fast_collision ? Collision_Trunc : Collision_Round;
    return mask->PreciseCollision(Frame(this), &i_bbox, place(i_x), place(i_y), i_imagescalex, i_imagescaley,
                                  i_imageangle, otherMask, Frame(other), &other->i_bbox, place(other->i_x),
                                  place(other->i_y), other->i_imagescalex, other->i_imagescaley,
                                  other->i_imageangle);
}

bool CInstance::Collision_Skeleton(CInstance* other, bool precise)
{
    // Posing raises events that may change a sprite: both skeletons stay while in use here.
    CSkeletonUseScope use;
    CSkeletonInstance* skeleton = SkeletonAnimation();
    if (!other || !skeleton)
        return false;
    CSkeletonInstance* otherSkeleton = other->SkeletonAnimation();
    UpdateBox(this);
    UpdateBox(other);
    if (!BoxesOverlap(i_bbox, other->i_bbox))
        return false;
    CSprite* otherMask = other->MaskSprite();
    if (!otherMask || otherMask->m_numb <= 0)
        return false;
    if (!precise)
        return true;
    // NOTE: this side reads its sprite, not its mask.
    const CSprite* sprite = Sprite_Data(i_spriteindex);
    if (!(sprite && sprite->m_precise) && !otherMask->m_precise)
        return true;
    if (otherSkeleton)
        return skeleton->SkeletonCollision(Frame(this), i_x, i_y, i_imagescalex, i_imagescaley, i_imageangle,
                                           otherSkeleton, Frame(other), other->i_x, other->i_y, other->i_imagescalex,
                                           other->i_imagescaley, other->i_imageangle);
    return skeleton->SpriteCollision(Frame(this), i_x, i_y, i_imagescalex, i_imagescaley, i_imageangle, otherMask,
                                     &other->i_bbox, Frame(other), other->i_x, other->i_y, other->i_imagescalex,
                                     other->i_imagescaley, other->i_imageangle);
}
