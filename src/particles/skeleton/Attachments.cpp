// Attachments: what a slot shows. Region attachments are textured quads placed in their bone's
// space; meshes are textured triangles whose vertices follow one bone or are weighted over
// several; bounding boxes are polygons for hit tests. The loader cuts their pictures from an
// atlas.
#include "particles/skeleton/SkeletonInternal.h"

#include <cmath>
#include <string>

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The loader owns its message, so the caller's text need not outlive the call.
void SetLoaderError(spAttachmentLoader* loader, const std::string& text)
{
    free(loader->error);
    loader->error = SkDup(text.c_str());
}

// The texture coordinates of the region's corners; a rotated region's corners are turned by one.
void SetRegionUVs(spRegionAttachment* attachment, const spAtlasRegion* region)
{
    const float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
    // Corners run bottom left, top left, top right, bottom right, the order in which
    // spRegionAttachment_updateOffset stores positions. The page's v grows downwards, so the
    // bottom corners take v2.
    const float plain[8] = {u, v2, u, v, u2, v, u2, v2};
    // For a rotated region, corner 0 takes plain[6] and plain[7], that is u2 and v2, and corner 1
    // takes u and v2. The picture's left edge therefore lies along the bottom of its page area, as
    // SkMesh_updateUVs also assumes.
    for (int i = 0; i < 8; ++i)
        attachment->uvs[i] = region->rotate ? plain[(i + 6) % 8] : plain[i];
}

} // namespace

// The atlas is borrowed: disposing the loader leaves it alone, and it must outlive the
// attachments, which keep pointers to its regions.
spAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas)
{
    spAttachmentLoader* loader = (spAttachmentLoader*)calloc(1, sizeof(spAttachmentLoader));
    loader->atlas = atlas;
    return loader;
}

void spAttachmentLoader_dispose(spAttachmentLoader* loader)
{
    if (!loader)
        return;
    free(loader->error);
    free(loader);
}

// Path, when given, picks the atlas region, while name is what the attachment is called, so
// several attachments can share one picture. The result is null for a null loader or name, a
// region that is not found, or an unhandled type.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* loader, spSkin* skin, spAttachmentType type,
                                                  const char* name, const char* path)
{
    (void)skin;
    if (!loader || !name)
        return nullptr;
    // Clearing the message at the start means that, after a null result from a valid call, a set
    // error belongs to this call.
    free(loader->error);
    loader->error = nullptr;
    const char* regionName = path ? path : name;
    spAtlasRegion* region = nullptr;
    // A bounding box has no picture, so it needs no region.
    if (type != SP_ATTACHMENT_BOUNDING_BOX) {
        region = spAtlas_findRegion(loader->atlas, regionName);
        if (!region) {
            SetLoaderError(loader, std::string("region \"") + regionName + "\" is not in the atlas");
            return nullptr;
        }
    }
    switch (type) {
    case SP_ATTACHMENT_REGION: {
        spRegionAttachment* a = (spRegionAttachment*)calloc(1, sizeof(spRegionAttachment));
        a->super.name = SkDup(name);
        a->super.type = type;
        a->path = SkDup(path);
        a->scaleX = a->scaleY = 1;
        a->r = a->g = a->b = a->a = 1;
        a->region = region;
        a->regionOffsetX = (float)region->offsetX;
        a->regionOffsetY = (float)region->offsetY;
        a->regionWidth = (float)region->width;
        a->regionHeight = (float)region->height;
        // A region without an original size counts as untrimmed and uses its own size.
        a->regionOriginalWidth = (float)(region->originalWidth > 0 ? region->originalWidth : region->width);
        a->regionOriginalHeight = (float)(region->originalHeight > 0 ? region->originalHeight : region->height);
        a->width = a->regionOriginalWidth;
        a->height = a->regionOriginalHeight;
        SetRegionUVs(a, region);
        // The offsets are computed from the fields as they are now. Whoever changes the size,
        // scale, rotation or position afterwards must call this again.
        spRegionAttachment_updateOffset(a);
        return &a->super;
    }
    // The mesh starts without geometry. Its regionUVs and worldVerticesLength must be filled in
    // before SkMesh_updateUVs can build the page coordinates.
    case SP_ATTACHMENT_MESH: {
        spMeshAttachment* a = (spMeshAttachment*)calloc(1, sizeof(spMeshAttachment));
        a->super.super.name = SkDup(name);
        a->super.super.type = type;
        a->path = SkDup(path);
        a->r = a->g = a->b = a->a = 1;
        a->region = region;
        return &a->super.super;
    }
    case SP_ATTACHMENT_BOUNDING_BOX: {
        spBoundingBoxAttachment* a = (spBoundingBoxAttachment*)calloc(1, sizeof(spBoundingBoxAttachment));
        a->super.super.name = SkDup(name);
        a->super.super.type = type;
        return &a->super.super;
    }
    }
    return nullptr;
}

// The attachment owns its name, path and arrays. The region belongs to the atlas and is not freed
// here.
void spAttachment_dispose(spAttachment* attachment)
{
    if (!attachment)
        return;
    switch (attachment->type) {
    case SP_ATTACHMENT_REGION:
        free(((spRegionAttachment*)attachment)->path);
        break;
    case SP_ATTACHMENT_MESH: {
        spMeshAttachment* mesh = (spMeshAttachment*)attachment;
        free(mesh->path);
        free(mesh->regionUVs);
        free(mesh->uvs);
        free(mesh->triangles);
    }
        // A mesh has the same vertex arrays as a bounding box, so it goes on to free those as
        // well.
        [[fallthrough]];
    case SP_ATTACHMENT_BOUNDING_BOX: {
        spVertexAttachment* vertices = (spVertexAttachment*)attachment;
        free(vertices->bones);
        free(vertices->vertices);
        break;
    }
    }
    free(attachment->name);
    free(attachment);
}

// With original size 100×50, kept part 80×40 at offset 10,5 and attachment size 200×50, sx is 2
// and sy is 1. The quad then runs from -80 to 80 across and from -20 to 20 up.
void spRegionAttachment_updateOffset(spRegionAttachment* region)
{
    // The kept part of the picture inside the untrimmed one, sized to the attachment, centred on
    // the attachment's origin, then scaled, turned and moved as the attachment says.
    const float sx = region->regionOriginalWidth > 0 ? region->width / region->regionOriginalWidth : 1.0f;
    // An original size of zero would divide by zero, so the scale becomes 1 and the quad takes the
    // attachment's full size below.
    const float sy = region->regionOriginalHeight > 0 ? region->height / region->regionOriginalHeight : 1.0f;
    const float left = -region->width / 2 + region->regionOffsetX * sx;
    const float bottom = -region->height / 2 + region->regionOffsetY * sy;
    const float right = left + (region->regionOriginalWidth > 0 ? region->regionWidth * sx : region->width);
    const float top = bottom + (region->regionOriginalHeight > 0 ? region->regionHeight * sy : region->height);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    const float angle = region->rotation * kDegToRad;
    const float cosA = cosf(angle), sinA = sinf(angle);
    for (int i = 0; i < 8; i += 2) {
        // The order matters: scaling comes before turning and moving after it. Corner (10, 0) with
        // scaleX 2, rotation 90 and position (5, 0) becomes (20, 0), then (0, 20), then (5, 20).
        const float x = corners[i] * region->scaleX, y = corners[i + 1] * region->scaleY;
        region->offset[i] = x * cosA - y * sinA + region->x;
        region->offset[i + 1] = x * sinA + y * cosA + region->y;
    }
}

// Writes eight floats. The bone's world transform must be current, so
// spSkeleton_updateWorldTransform has to run first.
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* region, const spBone* bone, float* vertices)
{
    for (int i = 0; i < 8; i += 2)
        SkBone_toWorld(bone, region->offset[i], region->offset[i + 1], &vertices[i], &vertices[i + 1]);
}

namespace {

// Without a bones array the vertices are plain x, y pairs in the space of the slot's bone. With
// one, out receives worldVerticesLength floats.
void ComputeVertexWorld(const spVertexAttachment* attachment, const spSlot* slot, float* out)
{
    if (!attachment->bones) {
        for (int i = 0; i + 1 < attachment->verticesCount; i += 2)
            SkBone_toWorld(slot->bone, attachment->vertices[i], attachment->vertices[i + 1], &out[i], &out[i + 1]);
        return;
    }
    // Weighted: each vertex is the weighted sum of its places under each of its bones.
    spBone** bones = slot->bone->skeleton->bones;
    // The two cursors run on across vertices. For each vertex, bones holds a count and then that
    // many bone indices, and vertices holds x, y and weight for each index. The bones {2, 0, 3, 1,
    // 0} describe two vertices and use nine floats.
    int b = 0, v = 0;
    for (int w = 0; w < attachment->worldVerticesLength; w += 2) {
        const int n = attachment->bones[b++];
        float x = 0, y = 0;
        for (int k = 0; k < n; ++k, ++b, v += 3) {
            float wx, wy;
            SkBone_toWorld(bones[attachment->bones[b]], attachment->vertices[v], attachment->vertices[v + 1], &wx, &wy);
            // Weights are used as given, so they should add up to 1. Places at x 10 with weight
            // 0.75 and x 20 with weight 0.25 give 12.5.
            x += wx * attachment->vertices[v + 2];
            y += wy * attachment->vertices[v + 2];
        }
        out[w] = x;
        out[w + 1] = y;
    }
}

} // namespace

void spMeshAttachment_computeWorldVertices(const spMeshAttachment* mesh, const spSlot* slot, float* vertices)
{
    ComputeVertexWorld(&mesh->super, slot, vertices);
}

void spBoundingBoxAttachment_computeWorldVertices(const spBoundingBoxAttachment* box, const spSlot* slot,
                                                  float* vertices)
{
    ComputeVertexWorld(&box->super, slot, vertices);
}

// Turns coordinates within the picture, from 0 to 1, into page coordinates. The old array is
// replaced, so this can be called again after the region changes.
void SkMesh_updateUVs(spMeshAttachment* mesh)
{
    const int n = mesh->super.worldVerticesLength;
    free(mesh->uvs);
    // At least one float is requested, because malloc may return null for a size of zero.
    mesh->uvs = (float*)malloc(sizeof(float) * (size_t)(n > 0 ? n : 1));
    const spAtlasRegion* r = mesh->region;
    for (int i = 0; i + 1 < n; i += 2) {
        const float ru = mesh->regionUVs[i], rv = mesh->regionUVs[i + 1];
        if (!r) {
            mesh->uvs[i] = ru;
            mesh->uvs[i + 1] = rv;
        } else if (r->rotate) {
            // The picture's left edge lies along the page's bottom edge.
            mesh->uvs[i] = r->u + rv * (r->u2 - r->u);
            // With u 0.25 to 0.5 and v 0 to 0.5, the picture's top left (0, 0) maps to (0.25, 0.5)
            // and its bottom right (1, 1) to (0.5, 0).
            mesh->uvs[i + 1] = r->v + (1 - ru) * (r->v2 - r->v);
        } else {
            mesh->uvs[i] = r->u + ru * (r->u2 - r->u);
            mesh->uvs[i + 1] = r->v + rv * (r->v2 - r->v);
        }
    }
}
