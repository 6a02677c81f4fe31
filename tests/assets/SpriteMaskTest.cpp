// Masks and boxes of sprites that hold their frames as bitmaps: the masks built at load (alpha
// not 0, only for transparent images), sprite_collision_mask's kinds, box modes, shared masks
// and tolerance, the automatic box, copies, textures and local entries.
#include "SpriteFile.h"

#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/TextureTable.h"

#include <gtest/gtest.h>

namespace {

// A frame drawn as text: '#' opaque white, '.' transparent.
CBitmap32* Frame(const Art& art)
{
    // The first row gives the width, so the art needs at least one row, and all rows must be
    // equally long. Transparent pixels are white too and differ only in alpha, so a mask taken
    // from colour would come out wrong.
    auto* b = new CBitmap32((int)art[0].size(), (int)art.size(), 0xFFFFFF);
    for (size_t y = 0; y < art.size(); ++y)
        for (size_t x = 0; x < art[y].size(); ++x)
            b->Pixels()[y * art[0].size() + x] = art[y][x] == '#' ? 0xFFFFFFFFu : 0x00FFFFFFu;
    return b;
}

// A mask as text.
Art MaskArt(const CSprite& s, int i)
{
    // The mask data has one element per pixel, row by row, at the sprite's width. The masks must
    // have been made before this is called.
    Art art((size_t)s.m_height, std::string((size_t)s.m_width, '.'));
    for (int y = 0; y < s.m_height; ++y)
        for (int x = 0; x < s.m_width; ++x)
            if (s.m_pMasks[i].m_pMaskData[y * s.m_width + x])
                art[(size_t)y][(size_t)x] = '#';
    return art;
}

// Gives left, top, right, bottom as text, so that one comparison covers all four and a failure
// prints them. Right and bottom are inclusive: a full box on a frame 32 wide ends at 31.
std::string Box(const tagKZRECT& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
           std::to_string(b.bottom);
}

// Works on a single sprite outside the sprite table, filled directly with bitmap frames by
// GiveFrames.
class SpriteMasks : public testing::Test {
protected:
    void TearDown() override
    {
        // The member's destructor runs only after TearDown, so the sprite is cleared by hand to
        // let go of its textures before the texture table is closed.
        m_sprite.Clear();
        GR_Texture_End();
    }
    CSprite m_sprite;
};

TEST_F(SpriteMasks, MasksAtLoadNeedPreciseAndTransparent)
{
    GiveFrames(m_sprite, {Frame({"#...", "...."})});
    m_sprite.m_transparent = false;
    m_sprite.CreateMask();
    EXPECT_FALSE(m_sprite.m_maskCreated) << "an opaque image gets no masks";
    const tagKZRECT box{0, 0, 3, 1};
    // Without masks the precise tests have nothing to refine the box with and answer true, even at
    // (3, 1), where the frame is transparent.
    EXPECT_TRUE(m_sprite.PreciseCollisionPoint(0, &box, 0, 0, 1, 1, 0, 3, 1));
    EXPECT_TRUE(m_sprite.PreciseCollisionRectangle(0, &box, 0, 0, 1, 1, 0, &box));
    EXPECT_TRUE(m_sprite.PreciseCollisionEllipse(0, &box, 0, 0, 1, 1, 0, &box));
    EXPECT_TRUE(m_sprite.PreciseCollisionLine(0, &box, 0, 0, 1, 1, 0, 0, 0, 3, 1));

    m_sprite.m_transparent = true;
    m_sprite.CreateMask();
    ASSERT_TRUE(m_sprite.m_maskCreated);
    EXPECT_EQ(MaskArt(m_sprite, 0), (Art{"#...", "...."}));
    // The same call as before the masks existed: (3, 1) now meets a transparent pixel and misses,
    // while (0, 0) meets the opaque one.
    EXPECT_FALSE(m_sprite.PreciseCollisionPoint(0, &box, 0, 0, 1, 1, 0, 3, 1));
    EXPECT_TRUE(m_sprite.PreciseCollisionPoint(0, &box, 0, 0, 1, 1, 0, 0, 0));

    m_sprite.SetCollisionChecking(false);
    EXPECT_FALSE(m_sprite.m_maskCreated) << "precise off drops the masks";
}

TEST_F(SpriteMasks, ManualBoxIsClampedToTheFrame)
{
    GiveFrames(m_sprite, {Frame(Art(32, std::string(32, '#')))});
    // Left -5 becomes 0, right 100 and bottom 40 become 31, and top 2 is in range and stays.
    m_sprite.ComputeMask(true, BBOX_MODE_MANUAL, tagKZRECT{-5, 2, 100, 40}, MASK_KIND_RECTANGLE, 0);
    EXPECT_EQ(Box(m_sprite.m_bbox), "0,2,31,31");
    const Art mask = MaskArt(m_sprite, 0);
    // The frame is opaque everywhere, so row 1 is empty only because it lies above the box. Rows 2
    // and 31 are both filled since the edges are inclusive.
    EXPECT_EQ(mask[1], std::string(32, '.'));
    EXPECT_EQ(mask[2], std::string(32, '#'));
    EXPECT_EQ(mask[31], std::string(32, '#'));
}

TEST_F(SpriteMasks, SharedMasksUniteEachFrameWithTheFirst)
{
    GiveFrames(m_sprite, {Frame({"#..."}), Frame({".#.."}), Frame({"..#."})});
    // False for the first argument asks for shared masks. Frame 1 becomes ".#.." united with
    // "#...", that is "##..".
    m_sprite.ComputeMask(false, BBOX_MODE_FULL, tagKZRECT{}, MASK_KIND_PRECISE, 0);
    EXPECT_EQ(MaskArt(m_sprite, 0), Art{"#..."});
    EXPECT_EQ(MaskArt(m_sprite, 1), Art{"##.."});
    // A running union over the frames would give "###." here.
    EXPECT_EQ(MaskArt(m_sprite, 2), Art{"#.#."}) << "frames 2 and 0, not 1";
    // Separate masks are rebuilt from the frames' own pixels, so nothing of the earlier union
    // remains.
    m_sprite.ComputeMask(true, BBOX_MODE_FULL, tagKZRECT{}, MASK_KIND_PRECISE, 0);
    EXPECT_EQ(MaskArt(m_sprite, 2), Art{"..#."});
    EXPECT_EQ(Box(m_sprite.m_bbox), "0,0,3,0");
}

TEST_F(SpriteMasks, ToleranceIsAgainstAlpha)
{
    struct Case {
        int tolerance;
        const char* mask;
        const char* box;
    };
    // A pixel is solid when its alpha is strictly above the tolerance: at 128 the pixel with alpha
    // 128 is out and only 255 is left. At -1 even alpha 0 counts, which needs a signed comparison.
    // When no pixel is solid, the automatic box is all zeros.
    for (const Case& c : {Case{0, ".###", "1,0,3,0"}, Case{128, "...#", "3,0,3,0"}, Case{255, "....", "0,0,0,0"},
                          Case{-1, "####", "0,0,3,0"}}) {
        auto* frame = new CBitmap32(4, 1, 0xFFFFFF);
        const uint32_t alphas[4] = {0, 1, 128, 255};
        // The colour is the same in all four pixels, so alpha alone decides the result.
        for (int x = 0; x < 4; ++x)
            frame->Pixels()[x] = alphas[x] << 24 | 0x102030;
        GiveFrames(m_sprite, {frame});
        m_sprite.ComputeMask(true, BBOX_MODE_AUTOMATIC, tagKZRECT{}, MASK_KIND_PRECISE, c.tolerance);
        EXPECT_EQ(MaskArt(m_sprite, 0), Art{c.mask}) << "tolerance " << c.tolerance;
        EXPECT_EQ(Box(m_sprite.m_bbox), c.box) << "tolerance " << c.tolerance;
    }
}

TEST_F(SpriteMasks, ShapedKindsFillTheBox)
{
    // The frame is fully opaque, so each empty pixel in an expected mask comes from the shape or
    // the box.
    const Art full(5, std::string(5, '#'));
    struct Case {
        int kind;
        tagKZRECT box;
        Art mask;
    };
    // In the 5 x 5 box the ellipse loses just its corners and the diamond's rows are 1, 3, 5, 3
    // and 1 wide. The box from x 2 to 2 has no horizontal radius, yet its column must be filled.
    // An unknown kind such as 7 gives an empty mask.
    const Case cases[] = {
        {MASK_KIND_RECTANGLE, {1, 1, 3, 2}, {".....", ".###.", ".###.", ".....", "....."}},
        {MASK_KIND_ELLIPSE, {0, 0, 4, 4}, {".###.", "#####", "#####", "#####", ".###."}},
        {MASK_KIND_DIAMOND, {0, 0, 4, 4}, {"..#..", ".###.", "#####", ".###.", "..#.."}},
        {MASK_KIND_ELLIPSE, {2, 0, 2, 4}, {"..#..", "..#..", "..#..", "..#..", "..#.."}}, // one pixel wide
        {7, {0, 0, 4, 4}, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        GiveFrames(m_sprite, {Frame(full)});
        // Manual mode makes the box exactly the one in the case, not one derived from the pixels.
        m_sprite.ComputeMask(true, BBOX_MODE_MANUAL, c.box, c.kind, 0);
        EXPECT_EQ(MaskArt(m_sprite, 0), c.mask) << "kind " << c.kind;
    }
}

TEST_F(SpriteMasks, AutomaticBoxIsTheUnionOfTheFrames)
{
    // The opaque pixels are (1, 1) in the first frame and (3, 2) in the second. Neither frame
    // alone gives the box 1,1,3,2.
    GiveFrames(m_sprite, {Frame({"....", ".#..", "...."}), Frame({"....", "....", "...#"})});
    m_sprite.m_xOrigin = 0;
    m_sprite.ComputeBoundingBox();
    EXPECT_EQ(Box(m_sprite.m_bbox), "1,1,3,2");
    EXPECT_EQ(m_sprite.m_maxRadius, 5) << "ceil of 5 from (0, 0) to the far corner (4, 3)";
    // Modes 3 and -1 are not accepted and leave the current mode in place.
    m_sprite.SetBoundingBoxMode(3);
    m_sprite.SetBoundingBoxMode(-1);
    EXPECT_EQ(m_sprite.m_bboxMode, BBOX_MODE_AUTOMATIC);
    // Changing the mode recomputes the box at once, with no separate call to ComputeBoundingBox.
    m_sprite.SetBoundingBoxMode(BBOX_MODE_FULL);
    EXPECT_EQ(Box(m_sprite.m_bbox), "0,0,3,2");
    m_sprite.SetBoundingBox(tagKZRECT{1, 1, 1, 1});
    EXPECT_EQ(Box(m_sprite.m_bbox), "0,0,3,2") << "only a manual box is set";
    m_sprite.SetBoundingBoxMode(BBOX_MODE_MANUAL);
    m_sprite.SetBoundingBox(tagKZRECT{1, 1, 1, 1});
    EXPECT_EQ(Box(m_sprite.m_bbox), "1,1,1,1");
}

TEST_F(SpriteMasks, CopiesHoldTheirOwnFramesTexturesAndEntries)
{
    GiveFrames(m_sprite, {Frame({"....", ".##.", "...."}), Frame({"#...", "....", "...."})});
    // Making textures writes its progress lines on the console.
    testing::internal::CaptureStdout();
    // The local entries record texture ids, so the textures are made before the entries.
    m_sprite.InitTexture();
    m_sprite.InitLocalTPE();
    m_sprite.CreateMask();
    ASSERT_EQ(m_sprite.m_numTextures, 2);
    EXPECT_TRUE(m_sprite.m_ownsLocalTPE);
    EXPECT_FALSE(m_sprite.DrawsFromWADEntries());
    // Index -1 wraps round to the last of the two frames.
    EXPECT_EQ(m_sprite.GetTexture(-1), m_sprite.m_pTextures[1]) << "bitmap frames give texture ids";
    EXPECT_EQ(m_sprite.m_ppTPE[1]->texture, m_sprite.m_pTextures[1]);
    EXPECT_EQ(m_sprite.m_ppTPE[1]->cropWidth, 4);

    CSprite copy;
    // Bitmaps and textures are duplicated, not shared, so either sprite can be cleared without
    // harming the other. Entries from a data file behave differently: copies share them.
    copy.Assign(&m_sprite);
    ASSERT_EQ(copy.m_numBitmaps, 2);
    EXPECT_NE(copy.m_ppBitmaps[0], m_sprite.m_ppBitmaps[0]);
    EXPECT_NE(copy.m_pTextures[0], m_sprite.m_pTextures[0]);
    EXPECT_TRUE(copy.m_ownsLocalTPE);
    ASSERT_TRUE(copy.m_maskCreated);
    EXPECT_EQ(MaskArt(copy, 1), (Art{"#...", "....", "...."}));
    // The caller owns the returned array and frees it through MemoryManager. The sum 7 checks the
    // values without depending on their order.
    int* box = copy.GetBoundingBoxImg(0);
    EXPECT_EQ(box[0] + box[1] + box[2] + box[3], 0 + 0 + 4 + 3) << "the local entry's rectangle";
    MemoryManager::Free(box);

    // The automatic box of sprite_collision_mask crops the local entries to their pixels.
    copy.ComputeMask(true, BBOX_MODE_AUTOMATIC, tagKZRECT{}, MASK_KIND_PRECISE, 0);
    // The solid pixels of frame 0 are (1, 1) and (2, 1), so its entry starts at (1, 1) and is 2 x
    // 1. The untrimmed width stays 4, which keeps the frame's original size known.
    EXPECT_EQ(copy.m_ppTPE[0]->xOffset, 1);
    EXPECT_EQ(copy.m_ppTPE[0]->yOffset, 1);
    EXPECT_EQ(copy.m_ppTPE[0]->cropWidth, 2);
    EXPECT_EQ(copy.m_ppTPE[0]->cropHeight, 1);
    EXPECT_EQ(copy.m_ppTPE[0]->untrimmedWidth, 4);
    // Frame 1 adds the pixel (0, 0), which pulls the left and top of the united box to 0.
    EXPECT_EQ(Box(copy.m_bbox), "0,0,2,1");
    copy.Clear();
    testing::internal::GetCapturedStdout();
}

} // namespace
