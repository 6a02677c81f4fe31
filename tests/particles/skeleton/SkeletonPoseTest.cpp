// Posing: world transforms through a turned root in y-down mode and through flips, region
// corners with their texture coordinates (turned for a rotated region), plain and weighted mesh
// vertices, skins and attachment lookups.
#include "SkeletonFixture.h"

namespace {

using SkeletonPose = SkeletonFixture;

void ExpectPoints(const float* actual, std::initializer_list<float> expected, const char* what)
{
    int i = 0;
    for (float e : expected) {
        EXPECT_NEAR(actual[i], e, 1e-4f) << what << " [" << i << "]";
        ++i;
    }
}

TEST_F(SkeletonPose, BonesFollowTheTurnedRootTheFlipsAndTheYDirection)
{
    struct Case {
        bool yDown, flipX, flipY;
        float armX, armY; // arm at local (10, 0) under the root turned 90 degrees at (100, 200)
    } cases[] = {
        {true, false, false, 100, 190},
        {false, false, false, 100, 210},
        {false, false, true, 100, 190},
        {true, false, true, 100, 210},
        {false, true, false, 100, 210},
    };
    skeleton->x = 100;
    skeleton->y = 200;
    skeleton->root->rotation = 90;
    spBone* arm = spSkeleton_findBone(skeleton, "arm");
    for (const Case& c : cases) {
        spBone_setYDown(c.yDown);
        skeleton->flipX = c.flipX;
        skeleton->flipY = c.flipY;
        spSkeleton_updateWorldTransform(skeleton);
        EXPECT_NEAR(arm->worldX, c.armX, 1e-4f) << c.yDown << c.flipX << c.flipY;
        EXPECT_NEAR(arm->worldY, c.armY, 1e-4f) << c.yDown << c.flipX << c.flipY;
        EXPECT_FLOAT_EQ(skeleton->root->worldX, 100);
        EXPECT_FLOAT_EQ(skeleton->root->worldY, 200);
    }
    // A flip along x turns the local x axis round: arm at (10, 0) under an unturned root.
    skeleton->root->rotation = 0;
    spSkeleton_updateWorldTransform(skeleton);
    EXPECT_NEAR(arm->worldX, 90, 1e-4f);
    EXPECT_FLOAT_EQ(arm->worldSignX, -1);
}

TEST_F(SkeletonPose, RegionCornersAndTextureCoordinates)
{
    spSlot* body = spSkeleton_findSlot(skeleton, "body");
    ASSERT_NE(body->attachment, nullptr);
    ASSERT_EQ(body->attachment->type, SP_ATTACHMENT_REGION);
    const spRegionAttachment* head = (const spRegionAttachment*)body->attachment;
    EXPECT_STREQ(head->region->page->name, "body.png");
    float corners[8];
    // 16 x 8 centred on (5, 2), under the root moved to (30, 40).
    skeleton->x = 30;
    skeleton->y = 40;
    spSkeleton_updateWorldTransform(skeleton);
    spRegionAttachment_computeWorldVertices(head, body->bone, corners);
    ExpectPoints(corners, {27, 38, 27, 46, 43, 46, 43, 38}, "head corners");
    ExpectPoints(head->uvs, {0, 0.25f, 0, 0, 0.25f, 0, 0.25f, 0.25f}, "head texture");

    // The skin "red" shows the rotated region turned upright: its corners take the texture
    // coordinates one corner round.
    ASSERT_TRUE(spSkeleton_setSkinByName(skeleton, "red"));
    EXPECT_FALSE(spSkeleton_setSkinByName(skeleton, "blue"));
    EXPECT_STREQ(skeleton->skin->name, "red");
    spSkeleton_setSlotsToSetupPose(skeleton);
    const spRegionAttachment* red = (const spRegionAttachment*)body->attachment;
    ASSERT_NE(red, head);
    EXPECT_STREQ(red->region->name, "turned");
    ExpectPoints(red->uvs, {0.75f, 0.375f, 0.25f, 0.375f, 0.25f, 0.125f, 0.75f, 0.125f}, "turned texture");
    spRegionAttachment_computeWorldVertices(red, body->bone, corners);
    ExpectPoints(corners, {26, 32, 26, 48, 34, 48, 34, 32}, "turned corners");
    // Slots the red skin has nothing for keep the default skin's attachments.
    EXPECT_STREQ(spSkeleton_findSlot(skeleton, "hit")->attachment->name, "box");
}

TEST_F(SkeletonPose, AnAttachmentTurnedAndScaledInItsBonesSpace)
{
    spRegionAttachment* head = (spRegionAttachment*)spSkeleton_getAttachmentForSlotIndex(skeleton, 0, "head");
    head->rotation = 90;
    head->scaleX = 2;
    spRegionAttachment_updateOffset(head);
    float corners[8];
    spRegionAttachment_computeWorldVertices(head, skeleton->root, corners);
    // 32 x 8 turned upright round (5, 2): 8 wide, 32 high.
    ExpectPoints(corners, {9, -14, 1, -14, 1, 18, 9, 18}, "turned head");
}

TEST_F(SkeletonPose, MeshVerticesUnderTheirBoneAndWeightedOverTwo)
{
    spBone* arm = spSkeleton_findBone(skeleton, "arm");
    arm->rotation = 90;
    spSkeleton_updateWorldTransform(skeleton);

    const spSlot* skin = spSkeleton_findSlot(skeleton, "skin");
    ASSERT_EQ(skin->attachment->type, SP_ATTACHMENT_MESH);
    const spMeshAttachment* plain = (const spMeshAttachment*)skin->attachment;
    ASSERT_EQ(plain->super.worldVerticesLength, 8);
    EXPECT_EQ(plain->trianglesCount, 6);
    EXPECT_EQ(plain->hullLength, 4);
    float vertices[8];
    spMeshAttachment_computeWorldVertices(plain, skin, vertices);
    // The square (0, 0)-(10, 10) turned a quarter round arm's origin at (10, 0).
    ExpectPoints(vertices, {10, 0, 0, 0, 0, 10, 10, 10}, "plain mesh");
    // The mesh's region is (16, 0)-(32, 16) of the 64 x 32 page.
    ExpectPoints(plain->uvs, {0.25f, 0.5f, 0.25f, 0, 0.5f, 0, 0.5f, 0.5f}, "plain texture");

    const spSlot* soft = spSkeleton_findSlot(skeleton, "soft");
    const spMeshAttachment* weighted = (const spMeshAttachment*)soft->attachment;
    ASSERT_EQ(weighted->super.worldVerticesLength, 6);
    float points[6];
    spMeshAttachment_computeWorldVertices(weighted, soft, points);
    // (0, 4) is (0, 4) under root and (6, 0) under arm: half of each. Then one vertex on each bone.
    ExpectPoints(points, {3, 2, 10, 0, 10, 0}, "weighted mesh");
}

} // namespace
