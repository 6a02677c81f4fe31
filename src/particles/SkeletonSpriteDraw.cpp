// Drawing skeleton sprites: a posed skeleton becomes textured triangles in the batcher (six
// vertices per region, one per mesh triangle index), its bounds become lines. Every drawing
// operation works in the runtime's y-down mode, so that y grows downwards as in rooms.

#include "particles/Skeleton.h"

#include "render/Draw3D.h"
#include "gameloop/Instance.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "render/Primitives.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The engine texture an attachment's page holds; null for none.
Texture* PageTexture(const spAtlasRegion* region)
{
    // Covers both a missing region and a region without a page. Callers hand the null on to
    // AllocVerts, so the triangles are still queued, only without a texture.
    if (!region || !region->page)
        return nullptr;
    // The page's pointer-sized field carries an integer texture id, not an address. The range is
    // tested before narrowing to int: on a 64-bit build 0x100000000 would otherwise shrink to 0
    // and pick another texture.
    const intptr_t id = (intptr_t)region->page->rendererObject;
    return id >= 0 && id <= INT32_MAX ? GR_Texture_Get_Surface((int)id) : nullptr;
}

// Turns a tinted channel into a whole number from 0 to 255, dropping the fraction: 127.5 gives
// 127, 300 gives 255 and -4 gives 0.
uint32_t Channel(float value)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0.
    // Converting NaN or a negative float to an unsigned integer would be undefined.
    if (!(value > 0.0f))
        return 0;
    // The upper limit keeps the value within eight bits. DrawSkeleton shifts and ors the channels
    // together, so a larger value would spill into the next one.
    return value >= 255.0f ? 255u : (uint32_t)value;
}

// A temporary skeleton of the sprite's data, or null for no sprite or one without data.
std::unique_ptr<CSkeletonInstance, void (*)(CSkeletonInstance*)> Temporary(CSkeletonSprite* sprite)
{
    // The caller owns the new skeleton through the returned holder, so it lasts for one drawing
    // call. An empty holder is a normal result that callers must test.
    CSkeletonInstance* s = sprite && sprite->HasData() ? new CSkeletonInstance(sprite) : nullptr;
    // The holder gives the skeleton back through Release instead of deleting it. unique_ptr skips
    // its deleter for null, so Release is not called for an empty holder.
    return {s, [](CSkeletonInstance* p) { CSkeletonInstance::Release(p); }};
}

bool NoName(const char* name) { return !name || !*name; }

// The named animation when the data has it, else the first one, looping on track 0; the named
// skin, else the default one; slots in the setup pose.
void SelectNamedOrFirst(CSkeletonInstance* s, const char* animation, const char* skin)
{
    // The null selection runs when no name was given or when selecting the name failed.
    if (NoName(animation) || !s->SelectAnimation(animation))
        s->SelectAnimation(nullptr);
    // The skin is looked up in the data first, so a name the data lacks becomes null here and
    // SelectSkin never receives it.
    const bool found = !NoName(skin) && spSkeletonData_findSkin(s->Data(), skin) != nullptr;
    s->SelectSkin(found ? skin : nullptr);
}

} // namespace

// The slot's attachment must already be known to be a region, because the cast is unchecked;
// DrawSkeleton tests the type before calling.
void CSkeletonSprite::DrawRegion(const spSlot* slot, uint32_t vertexColour)
{
    const auto* region = (const spRegionAttachment*)slot->attachment;
    float corners[8];
    spRegionAttachment_computeWorldVertices(region, slot->bone, corners);
    auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, PageTexture(region->region), 24, 6);
    if (!v)
        return;
    // The triangles c2 c3 c4 and c4 c1 c2 over the corners bottom-left, top-left, top-right,
    // bottom-right.
    static const int kCorner[6] = {SP_VERTEX_TL, SP_VERTEX_TR, SP_VERTEX_BR,
                                   SP_VERTEX_BR, SP_VERTEX_BL, SP_VERTEX_TL};
    // The corner constants index interleaved x, y pairs, so c and c + 1 fetch a position and, from
    // the matching array, its texture coordinates. Top-left and bottom-right appear twice because
    // both triangles share that diagonal.
    for (int i = 0; i < 6; ++i) {
        const int c = kCorner[i];
        v[i] = {corners[c], corners[c + 1], GR_Depth, vertexColour, region->uvs[c], region->uvs[c + 1]};
    }
}

// Transforms the mesh's vertices once, then writes them out again in triangle index order, so a
// vertex shared by several triangles is repeated in the batch.
void CSkeletonSprite::DrawMesh(const spSlot* slot, uint32_t vertexColour)
{
    const auto* mesh = (const spMeshAttachment*)slot->attachment;
    // This length counts floats, two to a vertex: a mesh of four vertices has length 8.
    const int length = mesh->super.worldVerticesLength;
    // Must come before the vector is sized, since a negative length cast to size_t would ask for
    // an enormous allocation.
    if (length <= 0 || mesh->trianglesCount <= 0)
        return;
    std::vector<float> world((size_t)length);
    spMeshAttachment_computeWorldVertices(mesh, slot, world.data());
    auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, PageTexture(mesh->region), 24,
                                                   mesh->trianglesCount);
    if (!v)
        return;
    for (int i = 0; i < mesh->trianglesCount; ++i) {
        // With length 8, index 3 passes because 7 < 8 and reads floats 6 and 7; index 4 fails
        // because 9 is not below 8 and falls back to vertex 0.
        const int k = mesh->triangles[i];
        // An index past the vertices draws a degenerate point rather than reading past them.
        const int at = 2 * k + 1 < length ? 2 * k : 0;
        v[i] = {world[(size_t)at], world[(size_t)at + 1], GR_Depth, vertexColour, mesh->uvs ? mesh->uvs[at] : 0.0f,
                mesh->uvs ? mesh->uvs[at + 1] : 0.0f};
    }
}

// Draws the pose the skeleton holds at this moment, so callers set the animation and transform
// first.
void CSkeletonSprite::DrawSkeleton(const spSkeleton* skeleton, uint32_t colour, float alpha)
{
    if (!skeleton)
        return;
    // Red is the low byte: 0xFF8040 gives red 64, green 128 and blue 255. The top byte is ignored,
    // because opacity comes from alpha.
    const float red = (float)(colour & 0xFF), green = (float)((colour >> 8) & 0xFF),
                blue = (float)((colour >> 16) & 0xFF);
    // Walks drawOrder, not slots, since later attachments are painted over earlier ones and that
    // order may differ from the slot order.
    for (int i = 0; i < skeleton->slotsCount; ++i) {
        const spSlot* slot = skeleton->drawOrder[i];
        if (!slot || !slot->attachment)
            continue;
        // Sprite, skeleton and slot tints multiply: red 200 with both factors at 0.5 gives 50.
        const uint32_t r = Channel(red * skeleton->r * slot->r), g = Channel(green * skeleton->g * slot->g),
                       b = Channel(blue * skeleton->b * slot->b);
        const uint32_t a = Channel(alpha * 255.0f * skeleton->a * slot->a);
        const uint32_t vertexColour = a << 24 | b << 16 | g << 8 | r;
        // This test is what makes the casts in DrawRegion and DrawMesh valid. Attachments of other
        // types draw nothing.
        if (slot->attachment->type == SP_ATTACHMENT_REGION)
            DrawRegion(slot, vertexColour);
        else if (slot->attachment->type == SP_ATTACHMENT_MESH)
            DrawMesh(slot, vertexColour);
    }
}

void CSkeletonSprite::DrawCollisionBounds(const spSkeletonBounds* bounds)
{
    if (!bounds)
        return;
    // Four lines go once round the enclosing box, each starting where the last one ended.
    GR_Draw_Line(bounds->minX, bounds->minY, bounds->minX, bounds->maxY);
    GR_Draw_Line(bounds->minX, bounds->maxY, bounds->maxX, bounds->maxY);
    GR_Draw_Line(bounds->maxX, bounds->maxY, bounds->maxX, bounds->minY);
    GR_Draw_Line(bounds->maxX, bounds->minY, bounds->minX, bounds->minY);
    for (int p = 0; p < bounds->count; ++p) {
        const spPolygon* polygon = bounds->polygons[p];
        // The polygon's count is in floats, so 8 means four points.
        const int points = polygon->count / 2;
        for (int i = 0; i < points; ++i) {
            // The remainder joins the last point to the first: with four points, i = 3 gives j =
            // 0. An empty polygon never enters the loop, so there is no division by zero.
            const int j = (i + 1) % points;
            GR_Draw_Line(polygon->vertices[2 * i], polygon->vertices[2 * i + 1], polygon->vertices[2 * j],
                         polygon->vertices[2 * j + 1]);
        }
    }
}

void CSkeletonSprite::Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                           float alpha)
{
    // This is a setting of the whole runtime, not of one skeleton, so each drawing operation sets
    // it before posing and none puts it back.
    spBone_setYDown(1);
    CInstance* inst = ms_drawInstance;
    CSkeletonInstance* s = inst ? inst->SkeletonAnimation() : nullptr;
    if (!s || !s->Skeleton()) {
        // Without an instance skeleton the named overload takes over. Its null instance makes it
        // build a temporary one from this sprite, with the first animation and default skin.
        Draw(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
        return;
    }
    // The instance's own skeleton, whatever sprite was named; kept alive while its events run.
    CSkeletonUseScope use;
    // Posing comes before both drawing and reading the bounds, so the outlines match the pose just
    // drawn. This is the one call here that passes the instance on.
    s->SetAnimationTransform(frame, x, y, xscale, yscale, angle, inst);
    DrawSkeleton(s->Skeleton(), colour, alpha);
    if (s->m_drawCollision)
        DrawCollisionBounds(s->Bounds());
}

// An instance's own skeleton is changed in place, so the animation and skin chosen here stay
// selected after the call; a temporary one is discarded on return.
void CSkeletonSprite::Draw(const char* animation, const char* skin, int frame, float x, float y, float xscale,
                           float yscale, float angle, uint32_t colour, float alpha, CInstance* instance)
{
    spBone_setYDown(1);
    CSkeletonUseScope use;
    CSkeletonInstance* own = instance ? instance->SkeletonAnimation() : nullptr;
    // When the instance has a skeleton the holder is deliberately empty, because releasing that
    // skeleton is not this function's business.
    auto temporary = own ? Temporary(nullptr) : Temporary(this);
    CSkeletonInstance* s = own ? own : temporary.get();
    if (!s || !s->Skeleton())
        return;
    // A named animation or skin is selected only when it differs from the current one, while a
    // missing name selects the default on each call.
    if (NoName(animation)) {
        s->SelectAnimation(nullptr);
    } else if (strcmp(animation, s->GetAnimation(0)) != 0) {
        s->SelectAnimation(animation);
    }
    if (NoName(skin))
        s->SelectSkin(nullptr);
    else if (strcmp(skin, s->GetSkin()) != 0)
        s->SelectSkin(skin);
    s->SetAnimationTransform(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSkeleton(s->Skeleton(), colour, alpha);
}

void CSkeletonSprite::DrawTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                               float yscale, float angle, uint32_t colour, float alpha)
{
    spBone_setYDown(1);
    auto s = Temporary(this);
    if (!s || !s->Skeleton())
        return;
    // Selection has to precede the transform, which poses the skeleton from the selected animation
    // at the given time.
    SelectNamedOrFirst(s.get(), animation, skin);
    s->SetAnimationTransformTime(time, x, y, xscale, yscale, angle);
    DrawSkeleton(s->Skeleton(), colour, alpha);
}

// Works on a copy, so the caller's skeleton keeps its own animation, skin and pose.
void CSkeletonSprite::DrawFrame(CSkeletonInstance* skeleton, const char* animation, const char* skin, float frame,
                                float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
{
    spBone_setYDown(1);
    CSkeletonUseScope use;
    if (!skeleton || !skeleton->Skeleton())
        return;
    std::unique_ptr<CSkeletonInstance, void (*)(CSkeletonInstance*)> copy(
        new CSkeletonInstance(skeleton), [](CSkeletonInstance* p) { CSkeletonInstance::Release(p); });
    if (!copy->Skeleton())
        return;
    SelectNamedOrFirst(copy.get(), animation, skin);
    // Any float a script gives, converted without overflow.
    const int whole = frame > -2147483648.0f && frame < 2147483648.0f ? (int)frame : 0;
    // The fraction is dropped, so 12.9 draws frame 12; NaN and values outside the int range draw
    // frame 0. Posing comes before the slot changes below, since attachment keys in the animation
    // could overwrite them.
    copy->SetAnimationTransform(whole, x, y, xscale, yscale, angle, nullptr);
    // The given skeleton's emptied slots and run-time attachments show in the copy.
    const spSkeleton* source = skeleton->Skeleton();
    for (int i = 0; i < source->slotsCount; ++i) {
        const spSlot* from = source->slots[i];
        // Slots are paired by name, not by index, and one without a partner in the copy is
        // skipped.
        spSlot* to = spSkeleton_findSlot(copy->Skeleton(), from->data->name);
        if (!to)
            continue;
        if (!from->attachment) {
            spSlot_setAttachment(to, nullptr);
            continue;
        }
        // Only names found among the copy's run-time attachments are replaced; any other slot
        // keeps what the copy's pose gave it. The pointer comes from the copy's list, not from the
        // source skeleton.
        for (spAttachment* a : copy->RuntimeAttachments())
            if (strcmp(a->name, from->attachment->name) == 0) {
                spSlot_setAttachment(to, a);
                break;
            }
    }
    DrawSkeleton(copy->Skeleton(), colour, alpha);
}

// Outlines the bounds without drawing the sprite. The last parameter is unnamed and has no effect
// on the lines.
void CSkeletonSprite::DrawCollision(const char* animation, int frame, float x, float y, float xscale, float yscale,
                                    float angle, uint32_t)
{
    spBone_setYDown(1);
    auto s = Temporary(this);
    if (!s || !s->Skeleton())
        return;
    if (NoName(animation))
        s->SelectAnimation(nullptr);
    else
        s->SelectAnimation(animation);
    s->SetAnimationTransform(frame, x, y, xscale, yscale, angle, nullptr);
    // The bounds are read after the transform so that they follow the requested frame, position,
    // scale and angle.
    DrawCollisionBounds(s->Bounds());
}
