// Bounds: the bounding box's world polygon and its box, the even-odd point test and the segment
// test, each giving the polygon's attachment; and a whole skeleton's life leaving nothing behind.
#include "SkeletonFixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of bytes in use (its header is not installed for this compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using SkeletonBounds = SkeletonFixture;

TEST_F(SkeletonBounds, ASquareHoldsPointsInsideAndMeetsSegmentsAcrossItsEdges)
{
    spSkeletonBounds* bounds = spSkeletonBounds_create();
    spSkeletonBounds_update(bounds, skeleton, 1);
    ASSERT_EQ(bounds->count, 1);
    EXPECT_EQ(bounds->polygons[0]->count, 8);
    EXPECT_STREQ(bounds->boundingBoxes[0]->super.super.name, "box");
    EXPECT_FLOAT_EQ(bounds->minX, 0);
    EXPECT_FLOAT_EQ(bounds->maxY, 10);

    const spBoundingBoxAttachment* box = bounds->boundingBoxes[0];
    struct Point {
        float x, y;
        bool inside;
    } points[] = {{5, 5, true}, {15, 5, false}, {-1, 5, false}, {5, 10.5f, false}, {9.9f, 0.1f, true}};
    for (const Point& p : points)
        EXPECT_EQ(spSkeletonBounds_containsPoint(bounds, p.x, p.y), p.inside ? box : nullptr) << p.x << ", " << p.y;

    struct Segment {
        float x1, y1, x2, y2;
        bool hits;
    } segments[] = {
        {5, 5, 15, 5, true},     // across an edge
        {2, 2, 8, 8, false},     // wholly inside
        {-5, -5, 15, 15, true},  // through two corners
        {12, 0, 12, 10, false},  // beside the square
        {10, 12, 10, 10, true},  // touching a corner
        {5, 20, 20, 5, false},   // past a corner
    };
    for (const Segment& s : segments)
        EXPECT_EQ(spSkeletonBounds_intersectsSegment(bounds, s.x1, s.y1, s.x2, s.y2), s.hits ? box : nullptr)
            << s.x1 << ", " << s.y1 << " - " << s.x2 << ", " << s.y2;

    // The polygon moves with its bone; an emptied slot leaves no polygon and a zero box.
    skeleton->x = 100;
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds_update(bounds, skeleton, 1);
    EXPECT_EQ(spSkeletonBounds_containsPoint(bounds, 105, 5), box);
    EXPECT_FLOAT_EQ(bounds->minX, 100);
    spSlot_setAttachment(spSkeleton_findSlot(skeleton, "hit"), nullptr);
    spSkeletonBounds_update(bounds, skeleton, 1);
    EXPECT_EQ(bounds->count, 0);
    EXPECT_FLOAT_EQ(bounds->maxX, 0);
    EXPECT_EQ(spSkeletonBounds_containsPoint(bounds, 105, 5), nullptr);
    spSkeletonBounds_dispose(bounds);
}

// Everything made for one skeleton: an atlas, its data, a posed and animated skeleton, bounds.
// Only the sanitizer build counts what it leaves allocated.
[[maybe_unused]] void OneSkeletonLife()
{
    spAtlas* atlas = spAtlas_create(kSkeletonAtlas, (int)strlen(kSkeletonAtlas), "", nullptr);
    spSkeletonJson* json = spSkeletonJson_create(atlas);
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, SkeletonJsonText().c_str());
    EXPECT_EQ(spSkeletonJson_readSkeletonData(json, "{\"bones\": [{\"name\": 4}]}"), nullptr);
    spSkeleton* skeleton = spSkeleton_create(data);
    spAnimationStateData* stateData = spAnimationStateData_create(data);
    spAnimationStateData_setMixByName(stateData, "swing", "swap", 0.2f);
    spAnimationState* state = spAnimationState_create(stateData);
    spAnimationState_setAnimationByName(state, 0, "swing", 1);
    spAnimationState_update(state, 0.6f);
    spAnimationState_apply(state, skeleton);
    spAnimationState_setAnimationByName(state, 0, "swap", 1);
    spAnimationState_setAnimationByName(state, 2, "swing", 0);
    spAnimationState_update(state, 0.1f);
    spAnimationState_apply(state, skeleton);
    spSkeleton_updateWorldTransform(skeleton);
    spSkeletonBounds* bounds = spSkeletonBounds_create();
    spSkeletonBounds_update(bounds, skeleton, 1);
    spAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    spAttachment* extra = spAttachmentLoader_createAttachment(loader, nullptr, SP_ATTACHMENT_REGION, "x", "head");
    EXPECT_NE(extra, nullptr);
    spAttachment_dispose(extra);
    spAttachmentLoader_dispose(loader);
    spSkeletonBounds_dispose(bounds);
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAtlas_dispose(atlas);
}

TEST(SkeletonRuntime, DisposingEverythingLeavesNothingAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    OneSkeletonLife(); // first-use allocations of the libraries underneath
    const size_t before = __sanitizer_get_current_allocated_bytes();
    OneSkeletonLife();
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), before);
#else
    GTEST_SKIP() << "the allocation count comes from the address sanitizer";
#endif
}

} // namespace
