// Skeleton sprites and instances on a recording OpenGL, made from record data as the builder
// writes it: the vertices drawn for regions and meshes with their colours, collision outlines,
// frames turned into animation time, skins, attachments, bones, copies, and the collision tests
// against points, shapes, sprites and other skeletons.
#include "SkeletonHero.h"

#include "assets/Sprite.h"
#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/KZRValue.h"
#include "render/Draw3D.h"
#include "particles/skeleton/SkeletonRuntime.h"
#include "render/FakeGLTest.h"

#include <cmath>
#include <functional>

namespace {

// Map lookups take a pointer to a value, so callers keep the result in a named variable and pass
// its address.
KZRValue Text(const char* text)
{
    KZRValue v;
    v = text;
    return v;
}

// Every test starts from a loaded hero sprite and an empty recording. The sprite is made after the
// base fixture sets up the recording OpenGL and released before that is torn down.
class SkeletonSprite : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        GR_Depth = 0.0f;
        sprite = MakeHero();
        // A sprite without data would leave the tests with null skeletons, so set-up stops here.
        ASSERT_TRUE(sprite->HasData());
        // Drops whatever making the sprite recorded, so the tests see only their own drawing.
        gl.Clear();
    }
    void TearDown() override
    {
        sprite.reset();
        FakeGLTest::TearDown();
    }
    // Needs an animation on track 0, since the runtime returns null for an empty track; a new
    // instance of the hero has one.
    float TrackTime(CSkeletonInstance& s) { return spAnimationState_getCurrent(s.State(), 0)->time; }
    std::unique_ptr<CSkeletonSprite> sprite;
};

TEST_F(SkeletonSprite, RegionsAndMeshesBecomeTexturedTrianglesTintedBySlot)
{
    // Blue with white tints; the mesh's slot is tinted red, which leaves nothing of blue.
    sprite->Draw(nullptr, nullptr, 0, 100, 50, 1, 1, 0, 0xFF0000, 1.0f, nullptr);
    const auto v = Drawn();
    // Six vertices for the region and six for the mesh's two triangles. The region is 16 x 8 round
    // (100 + 5, 50 - 2), so it spans (97, 44)-(113, 52); on the 64 x 32 page that is a quarter
    // each way.
    ASSERT_EQ(v.size(), 12u);
    struct SExpect {
        float x, y, u, v;
        // Alpha is the top byte, then blue, green and red. Blue times the red slot tint leaves
        // 0xFF000000, opaque black.
        uint32_t colour;
    };
    // The region's corners c2 c3 c4 c4 c1 c2 (top-left, top-right, bottom-right, bottom-left),
    // y down; then one vertex per triangle index of the mesh on arm (at 110, 50).
    const SExpect expected[12] = {
        {97, 44, 0, 0, 0xFFFF0000},      {113, 44, 0.25f, 0, 0xFFFF0000},    {113, 52, 0.25f, 0.25f, 0xFFFF0000},
        {113, 52, 0.25f, 0.25f, 0xFFFF0000}, {97, 52, 0, 0.25f, 0xFFFF0000}, {97, 44, 0, 0, 0xFFFF0000},
        {110, 40, 0.25f, 0, 0xFF000000}, {120, 40, 0.5f, 0, 0xFF000000},     {120, 50, 0.5f, 0.5f, 0xFF000000},
        {120, 50, 0.5f, 0.5f, 0xFF000000}, {110, 50, 0.25f, 0.5f, 0xFF000000}, {110, 40, 0.25f, 0, 0xFF000000},
    };
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-4) << i;
        EXPECT_NEAR(v[i].u, expected[i].u, 1e-6) << i;
        EXPECT_NEAR(v[i].v, expected[i].v, 1e-6) << i;
        EXPECT_EQ(v[i].colour, expected[i].colour) << i;
    }
    // Half alpha halves the alpha byte only.
    sprite->Draw(nullptr, nullptr, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 0.5f, nullptr);
    // 0.5 * 255 = 127.5 is cut to 127, or 0x7F. Index 0 is the first vertex of the second drawing,
    // not of the first.
    EXPECT_EQ(Drawn()[0].colour, 0x7FFFFFFFu);
}

TEST_F(SkeletonSprite, CollisionOutlinesAreTheBoxThenEveryPolygon)
{
    sprite->DrawCollision("swing", 0, 100, 50, 1, 1, 0, 0);
    // Lines are batched, so they reach the recording only after a flush.
    Graphics::Flush();
    std::vector<float> points;
    for (const FakeGL::Draw& d : gl.draws)
        for (int i = 0; i < d.count; ++i) {
            // The first two floats of a vertex are its x and y. Eight lines with two ends of two
            // numbers give the 32 checked below.
            points.push_back(d.Float(i, 0));
            points.push_back(d.Float(i, 1));
        }
    // Eight lines: the box round (100, 50)-(120, 70), then the square's four edges.
    ASSERT_EQ(points.size(), 32u);
    // Each group of four numbers is one edge, from its start to its end. The tolerance of a pixel
    // allows for where lines are placed.
    const float box[16] = {100, 50, 100, 70, 100, 70, 120, 70, 120, 70, 120, 50, 120, 50, 100, 50};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(points[(size_t)i], box[i], 1.0f) << i;
}

TEST_F(SkeletonSprite, FrameNumbersMoveTheTrackAtThirtyFramesASecond)
{
    struct SCase {
        std::vector<int> frames; // posed in turn after the first
        float moved;             // seconds the last pose moved the track
    };
    // The step from the last frame, 29, to 0 counts as going on by one frame. From 28 to 0 it is a
    // jump back by 28 frames, and 10 to 4 moves back 6 / 30 = 0.2 s.
    const SCase cases[] = {
        {{0, 1}, 1.0f / 30}, {{0, 1, 2}, 1.0f / 30}, {{29, 0}, 1.0f / 30}, {{10, 4}, -0.2f}, {{28, 0}, -28.0f / 30},
    };
    for (const SCase& c : cases) {
        // A fresh instance for each case, so no frame or time carries over from the one before.
        CSkeletonInstance s(sprite.get());
        ASSERT_EQ(s.FrameCount(0), 30);
        float before = 0;
        for (int f : c.frames) {
            // Overwritten in each pass, so after the loop it holds the time just before the last
            // pose.
            before = TrackTime(s);
            s.SetAnimationTransform(f, 0, 0, 1, 1, 0, nullptr);
        }
        EXPECT_NEAR(TrackTime(s) - before, c.moved, 1e-5) << c.frames.front() << " -> " << c.frames.back();
    }

    CSkeletonInstance s(sprite.get());
    // Frame 45 of a 30-frame animation wraps to 15, which is 15 / 30 = 0.5 s.
    s.SetImageIndex(0, 45);
    EXPECT_FLOAT_EQ(TrackTime(s), 0.5f);
    EXPECT_TRUE(s.m_dirty);
    EXPECT_FLOAT_EQ(s.ImageIndex(0), 15.0f);

    // An unchanged pose without an instance neither advances nor updates the world.
    s.SetAnimationTransform(3, 7, 8, 1, 1, 0, nullptr);
    const float time = TrackTime(s);
    spBone* arm = spSkeleton_findBone(s.Skeleton(), "arm");
    // Changed behind the instance's back to show whether the world is worked out again: that would
    // give 7 + 40 = 47, while the old 7 + 10 = 17 stays.
    arm->x = 40;
    s.SetAnimationTransform(3, 7, 8, 1, 1, 0, nullptr);
    EXPECT_EQ(TrackTime(s), time);
    EXPECT_FLOAT_EQ(arm->worldX, 17.0f);
    // A negative scale flips; the root's scale stays positive.
    s.SetAnimationTransform(3, 7, 8, -2, 1, 0, nullptr);
    // A scale of -2 is split into the flip flag and a root scale of 2.
    EXPECT_TRUE(s.Skeleton()->flipX);
    EXPECT_FLOAT_EQ(s.Skeleton()->root->scaleX, 2.0f);
}

TEST_F(SkeletonSprite, AttachmentsComeFromSkinsThenRunTimeOnes)
{
    CSkeletonInstance s(sprite.get());
    // Kept for the comparison below: both skins have a "head" for the body slot, and the default
    // skin's wins even with "red" selected.
    const spSkin* defaultSkin = s.Data()->defaultSkin;
    s.SelectSkin("red");
    EXPECT_STREQ(s.GetSkin(), "red");
    s.SetAttachment("body", "head", false);
    EXPECT_EQ(s.Skeleton()->slots[0]->attachment, spSkin_getAttachment(defaultSkin, 0, "head"))
        << "the skins are searched in data order";

    // After the name and page come texture 3, the size 8 x 4, the texture corners (0.5, 0.25) and
    // (0.75, 0.5), and then the placement.
    ASSERT_TRUE(s.CreateAttachment("sword", "page", 3, 8, 4, 0.5f, 0.25f, 0.75f, 0.5f, 1, 2, 1, 1, 0));
    EXPECT_STREQ(s.GetAttachment("skin"), "plain") << "a new attachment shows nowhere";
    s.SetAttachment("skin", "sword", false);
    EXPECT_STREQ(s.GetAttachment("skin"), "sword");
    // With the last argument true the skins are not searched, so "plain" is not found and the slot
    // keeps what it shows.
    s.SetAttachment("skin", "plain", true);
    EXPECT_STREQ(s.GetAttachment("skin"), "sword") << "run-time only";
    EXPECT_STREQ(s.FindAttachment("body", "turned"), "turned");
    // A run-time attachment belongs to no slot and is found for each one asked here; "turned" is
    // in a skin under "body" only, so the next line finds nothing.
    EXPECT_STREQ(s.FindAttachment("empty", "sword"), "sword");
    EXPECT_EQ(s.FindAttachment("empty", "turned"), nullptr);
    s.SetAttachment("skin", nullptr, false);
    // A slot that shows nothing, like a slot that does not exist, reads as an empty text and not
    // as null.
    EXPECT_STREQ(s.GetAttachment("skin"), "");
    s.SetAttachment("nothing", "sword", false);
    EXPECT_STREQ(s.GetAttachment("nothing"), "");
    const auto* sword = (const spRegionAttachment*)s.RuntimeAttachments()[0];
    EXPECT_EQ((intptr_t)sword->region->page->rendererObject, 3);
    EXPECT_FLOAT_EQ(sword->uvs[SP_VERTEX_TL], 0.5f);
    EXPECT_FLOAT_EQ(sword->uvs[SP_VERTEX_TL + 1], 0.25f);
    EXPECT_FLOAT_EQ(sword->uvs[SP_VERTEX_BR], 0.75f);
    // Made again from its atlas's region, with the same placement.
    spAttachment* again = s.CloneAttachment(&sword->super, sword->region->page->atlas);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->name, "sword");
    EXPECT_EQ(((spRegionAttachment*)again)->offset[2], sword->offset[2]);
    EXPECT_EQ(((spRegionAttachment*)again)->uvs[SP_VERTEX_BR], 0.75f);
    // The clone was not added to the instance, so the test has to dispose of it.
    spAttachment_dispose(again);
}

TEST_F(SkeletonSprite, BonesReadAndSetThroughMapsShowAtTheNextPose)
{
    CSkeletonInstance s(sprite.get());
    s.SetAnimationTransform(0, 100, 50, 1, 1, 0, nullptr);
    const int map = CreateDsMap(0);
    ASSERT_TRUE(s.GetBoneData("root", map));
    {
        DS_AutoMutex lock;
        KZRValue parent = Text("parent");
        EXPECT_FALSE(DS_GetMap(map)->Exists(&parent)) << "the root has no parent";
    }
    // The same map is filled again, now with the state of arm, which has a parent.
    ASSERT_TRUE(s.GetBoneState("arm", map));
    {
        DS_AutoMutex lock;
        KZRValue key = Text("worldX"), parent = Text("parent");
        // The skeleton stands at x = 100 and arm is 10 along root, which gives 110.
        EXPECT_EQ(DS_GetMap(map)->Find(&key)->m_value.val, 110.0);
        EXPECT_STREQ(RV_Text(&DS_GetMap(map)->Find(&parent)->m_value), "root");
    }
    KZRValue x = Text("x"), thirty(30.0);
    {
        DS_AutoMutex lock;
        DS_GetMap(map)->Replace(&x, &thirty);
    }
    // This stores the new local x of 30 but leaves the world position alone, which is why 110
    // still stands below.
    ASSERT_TRUE(s.SetBoneState("arm", map));
    spBone* arm = spSkeleton_findBone(s.Skeleton(), "arm");
    EXPECT_FLOAT_EQ(arm->worldX, 110.0f) << "not before the next pose";
    // The frame changes from 0 to 1, since an identical pose would be skipped. The animation
    // "swing" keys only the rotation of arm, so its x stays 30 and the world position becomes 130.
    s.SetAnimationTransform(1, 100, 50, 1, 1, 0, nullptr);
    EXPECT_FLOAT_EQ(arm->worldX, 130.0f);
    EXPECT_FALSE(s.GetBoneState("nobody", map));
    // No map has this number, so nothing is read into the bone.
    EXPECT_FALSE(s.SetBoneData("arm", map + 1));
    DestroyDsMap(map);
}

TEST_F(SkeletonSprite, ACopyKeepsAnimationSkinAttachmentsMixesAndCollisionDrawing)
{
    CSkeletonInstance source(sprite.get());
    // The settings from here on differ from those of a new instance, so a copy that missed one
    // would show it.
    source.SelectAnimation("swap");
    source.SelectSkin("red");
    ASSERT_TRUE(source.CreateAttachment("sword", "page", 3, 8, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0));
    source.SetAttachment("skin", "sword", false);
    // The skins hold "plain" under the slot "skin" only, so this finds nothing for "empty".
    source.SetAttachment("empty", "plain", false);
    source.SetAnimationMix("swing", "swap", 0.25f);
    source.m_drawCollision = true;
    source.SetAnimationTransform(6, 30, 40, 1, 1, 0, nullptr);

    CSkeletonInstance copy(&source);
    EXPECT_STREQ(copy.GetAnimation(0), "swap");
    EXPECT_STREQ(copy.GetSkin(), "red");
    EXPECT_STREQ(copy.GetAttachment("skin"), "sword");
    // Each instance has its own run-time attachments; sharing the pointer would tie the copy to
    // the life of its source.
    EXPECT_NE(copy.RuntimeAttachments()[0], source.RuntimeAttachments()[0]) << "made again";
    EXPECT_STREQ(copy.GetAttachment("empty"), "") << "no skin holds plain for that slot";
    const spSkeletonData* d = copy.Data();
    // Animations are indexed in data order: 0 is "swing" and 1 is "swap".
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(copy.State()->data, d->animations[0], d->animations[1]), 0.25f);
    EXPECT_TRUE(copy.m_drawCollision);
    EXPECT_EQ(copy.m_lastFrame, 6);
    EXPECT_FLOAT_EQ(copy.Skeleton()->x, 30.0f);
    EXPECT_FALSE(copy.m_dirty);
}

// A 10 x 10 sprite whose right half is solid.
class HalfSprite : public CSprite {
public:
    HalfSprite()
    {
        m_numb = 1;
        m_width = m_height = 10;
        m_precise = true;
        // A row of 10 pixels takes two bytes, leftmost pixel in the highest bit: 0x07 sets columns
        // 5 to 7 and 0xC0 columns 8 and 9.
        for (int y = 0; y < 10; ++y) {
            m_packed.push_back(0x07);
            m_packed.push_back(0xC0);
        }
        m_numWADMasks = 1;
        // Points into the vector's storage, so it is taken after the last push_back; growing the
        // vector could move the bytes.
        m_pWADMasks = m_packed.data();
    }
    std::vector<uint8_t> m_packed;
};

TEST_F(SkeletonSprite, CollisionsTestTheBoundingPolygons)
{
    CSkeletonInstance s(sprite.get()), other(sprite.get());
    tagKZRECT box;
    // Must come before any collision test, because those pose the instance; the same call succeeds
    // after the cases have run.
    EXPECT_FALSE(s.ComputeBoundingBox(&box, 0, 100, 50, 1, 1, 0)) << "never posed";

    // The square covers (100, 50)-(120, 70).
    HalfSprite half;
    const auto placed = [&](float x, float y) {
        // The bounds are inclusive: ten pixels from x end at x + 9.
        tagKZRECT b{(int)x, (int)y, (int)x + 9, (int)y + 9};
        return s.SpriteCollision(0, 100, 50, 1, 1, 0, &half, &b, 0, x, y, 1, 1, 0);
    };
    // The first ellipse is centred on the corner (100, 50). The second has its centre at (128, 78)
    // and radius 10, about 11.3 from the corner (120, 70), so only the bounding boxes overlap.
    const tagKZRECT nearCorner{95, 45, 105, 55}, pastCorner{118, 68, 138, 88};
    struct SCase {
        const char* what;
        std::function<bool()> test;
        bool expected;
    };
    // Edges decide these cases, not containment: the rectangle round the square and the segment
    // inside it both miss. For the sprite at x = 112 the solid columns start at 117, inside the
    // square; at 116 they start at 121, past its edge at 120.
    const std::vector<SCase> cases = {
        {"point inside", [&] { return s.PointCollision(0, 100, 50, 1, 1, 0, 110, 60); }, true},
        {"point outside", [&] { return s.PointCollision(0, 100, 50, 1, 1, 0, 121, 60); }, false},
        {"rectangle round it, its diagonal passing by",
         [&] { return s.RectangleCollision(0, 100, 50, 1, 1, 0, 90, 40, 300, 80); }, false},
        {"rectangle across an edge", [&] { return s.RectangleCollision(0, 100, 50, 1, 1, 0, 110, 60, 130, 80); }, true},
        {"segment ending inside", [&] { return s.LineCollision(0, 100, 50, 1, 1, 0, 110, 60, 115, 65); }, false},
        {"segment across", [&] { return s.LineCollision(0, 100, 50, 1, 1, 0, 90, 60, 110, 60); }, true},
        {"skeletons overlapping",
         [&] { return s.SkeletonCollision(0, 100, 50, 1, 1, 0, &other, 0, 110, 60, 1, 1, 0); }, true},
        {"skeletons apart", [&] { return s.SkeletonCollision(0, 100, 50, 1, 1, 0, &other, 0, 200, 60, 1, 1, 0); },
         false},
        {"solid half overlapping", [&] { return placed(112, 55); }, true},
        {"only the clear half overlapping", [&] { return placed(116, 55); }, false},
        {"ellipse round the corner", [&] { return s.EllipseCollision(0, 100, 50, 1, 1, 0, &nearCorner); }, true},
        {"ellipse whose box only overlaps", [&] { return s.EllipseCollision(0, 100, 50, 1, 1, 0, &pastCorner); },
         false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.test(), c.expected) << c.what;
    ASSERT_TRUE(s.ComputeBoundingBox(&box, 0, 100, 50, 1, 1, 0));
    EXPECT_EQ(s.GetNumBoundingBoxAttachments(), 1);
    const char* name = nullptr;
    int count = 0;
    // The caller supplies room for two floats per vertex, here 4 * 2.
    float points[8];
    ASSERT_TRUE(s.GetBoundingBoxAttachment(0, &name, &count, points));
    EXPECT_STREQ(name, "box");
    EXPECT_EQ(count, 4);
    // The x of the second vertex: 100 + 20.
    EXPECT_EQ(points[2], 120.0f);
    EXPECT_FALSE(s.GetBoundingBoxAttachment(1, &name, &count, points));

    // The box rounds each bound to the nearest whole pixel.
    auto odd = MakeHero(HeroJson("10.2, -20.7, 30.4, -20.7, 30.4, -40.9, 10.2, -40.9"));
    CSkeletonInstance t(odd.get());
    // Posed at x = 5 first, yet the box asked for at (0, 0) has no trace of it: the bounds follow
    // the position passed in.
    t.SetAnimationTransform(0, 5, 0, 1, 1, 0, nullptr);
    ASSERT_TRUE(t.ComputeBoundingBox(&box, 0, 0, 0, 1, 1, 0));
    // With y turned down, 20.7 becomes 21 and 30.4 becomes 30. Cutting off would give 20 for the
    // top, and rounding outwards 31 for the right.
    EXPECT_EQ(std::vector<int>({box.left, box.top, box.right, box.bottom}), std::vector<int>({10, 21, 30, 41}));
}

TEST_F(SkeletonSprite, RecordsWithBadTextsLoadWithoutData)
{
    SHeroRecord r = HeroRecord();
    struct SCase {
        const char* what;
        std::function<void(SHeroRecord&)> spoil;
    };
    // The texts and image lie end to end and are located by their lengths alone, so a shortened
    // JSON length also moves where the atlas is read from.
    const SCase cases[] = {
        {"json without its zero", [](SHeroRecord& x) { x.bytes[x.jsonLength - 1] ^= 0x55; }},
        {"json cut short", [](SHeroRecord& x) { x.jsonLength -= 20; }},
        {"json broken", [](SHeroRecord& x) { x.bytes[3] ^= 0x55; }},
        {"no json", [](SHeroRecord& x) { x.jsonLength = 0; }},
        {"atlas cut short", [](SHeroRecord& x) { x.atlasLength = 25; }},
    };
    for (const SCase& c : cases) {
        // Each case spoils its own copy, so the faults do not add up.
        SHeroRecord spoilt = r;
        c.spoil(spoilt);
        CSkeletonSprite s((const char*)spoilt.bytes.data(), spoilt.jsonLength, spoilt.atlasLength, spoilt.imageLength,
                          64, 32);
        EXPECT_FALSE(s.HasData()) << c.what;
        s.Draw(nullptr, nullptr, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1, nullptr);
        // An instance can be made from a sprite without data, and its collision tests then answer
        // false.
        CSkeletonInstance i(&s);
        EXPECT_FALSE(i.PointCollision(0, 0, 0, 1, 1, 0, 5, 5)) << c.what;
    }
    CSkeletonSprite none(nullptr, 10, 10, 10, 64, 32);
    EXPECT_FALSE(none.HasData());
    // Checked once at the end, this covers the drawing calls of all the cases above.
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
