// Packed masks and the five precise tests, on sprites read from hand-made records whose masks
// are drawn as text.
#include "SpriteFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PreciseCollision : public testing::Test {
protected:
    void TearDown() override { Sprite_Init(); }
    // Adds a record to the file; Load reads them all (the file must not grow after that).
    int Add(const SpriteFields& fields)
    {
        m_records.push_back(PutSprite(m_file, fields, false));
        return (int)m_records.size() - 1;
    }
    void Load()
    {
        m_file.Load();
        for (uint32_t at : m_records) {
            m_sprites.push_back(std::make_unique<CSprite>());
            ASSERT_TRUE(m_sprites.back()->LoadFromChunk((const KZSprite*)m_file.At(at), m_file.At(0)));
        }
    }
    CSprite& S(int i) { return *m_sprites[(size_t)i]; }

    SpriteFile m_file;
    std::vector<uint32_t> m_records;
    std::vector<std::unique_ptr<CSprite>> m_sprites;
};

// An 8 x 8 frame with one solid pixel at (5, 5).
const Art kDot = {"........", "........", "........", "........", "........", ".....#..", "........", "........"};

TEST_F(PreciseCollision, FramesPickTheirMasksModuloTheCount)
{
    const Art a = {"#"}, b = {"."}, c = {"#"}, d = {"."};
    const int four = Add(MaskSprite({a, b, c, d}, 4));
    const int one = Add(MaskSprite({a}, 4));
    Load();
    const int before = g_ColMasksDBG;
    S(four).UnpackWADMask();
    S(four).UnpackWADMask();
    S(one).UnpackWADMask();
    EXPECT_EQ(g_ColMasksDBG, before + 2) << "once per sprite";
    EXPECT_TRUE(S(four).m_sepMasks);
    EXPECT_EQ(S(four).MaskOfFrame(3), &S(four).m_pMasks[3]);
    EXPECT_EQ(S(four).MaskOfFrame(-1), &S(four).m_pMasks[3]);
    EXPECT_EQ(S(four).MaskOfFrame(5), &S(four).m_pMasks[1]);
    EXPECT_FALSE(S(one).m_sepMasks);
    for (int frame : {0, 1, 3, -2})
        EXPECT_EQ(S(one).MaskOfFrame(frame), &S(one).m_pMasks[0]);
    EXPECT_EQ(S(four).m_pMasks[2].m_pMaskData[0], 1);
    EXPECT_EQ(S(four).m_pMasks[3].m_pMaskData[0], 0);
}

TEST_F(PreciseCollision, ScaleTwoFloorsInThePointTestAndTruncatesAgainstSprites)
{
    const int col1 = Add(MaskSprite({{".#.."}}, 1));
    const int col0 = Add(MaskSprite({{"#..."}}, 1));
    SpriteFields bare = MaskSprite({{"#"}}, 1);
    bare.masks.clear(); // no masks: solid over its frame
    const int dot = Add(bare);
    Load();
    const tagKZRECT box{9, 0, 17, 1};
    // Point test: dx = 3 at scale 2 is column floor(1.5) = 1; dx = -1 is floor(-0.5) = -1.
    EXPECT_TRUE(S(col1).PreciseCollisionPoint(0, &box, 10, 0, 2, 2, 0, 13, 0));
    EXPECT_FALSE(S(col0).PreciseCollisionPoint(0, &box, 10, 0, 2, 2, 0, 13, 0));
    EXPECT_FALSE(S(col0).PreciseCollisionPoint(0, &box, 10, 0, 2, 2, 0, 9, 0));
    // Against a one-pixel sprite: trunc(1.5) = 1, and trunc(-0.5) = 0 lies inside.
    const tagKZRECT at13{13, 0, 13, 0}, at9{9, 0, 9, 0};
    EXPECT_TRUE(S(col1).PreciseCollision(0, &box, 10, 0, 2, 2, 0, &S(dot), 0, &at13, 13, 0, 1, 1, 0));
    EXPECT_FALSE(S(col1).PreciseCollision(0, &box, 10, 0, 2, 2, 0, &S(dot), 0, &at9, 9, 0, 1, 1, 0));
    EXPECT_TRUE(S(col0).PreciseCollision(0, &box, 10, 0, 2, 2, 0, &S(dot), 0, &at9, 9, 0, 1, 1, 0));
}

TEST_F(PreciseCollision, SpriteAgainstSpriteAtPixelOffsets)
{
    const int corner = Add(MaskSprite({{"....", "....", "....", "...#"}}, 1));
    const int origin = Add(MaskSprite({{"#...", "....", "....", "...."}}, 1));
    Load();
    const tagKZRECT a{0, 0, 3, 3};
    auto against = [&](int x, int y, float angle) {
        const tagKZRECT b{x, y, x + 3, y + 3};
        return S(corner).PreciseCollision(0, &a, 0, 0, 1, 1, 0, &S(origin), 0, &b, x, y, 1, 1, angle);
    };
    EXPECT_TRUE(against(3, 3, 0)) << "solid pixels meet at (3, 3)";
    EXPECT_FALSE(against(3, 2, 0));
    EXPECT_FALSE(against(2, 3, 0));
    // The rotated formula (any angle other than exactly 0) on an angle that turns nothing.
    EXPECT_TRUE(against(3, 3, 360.0f));
    // The other way round gives the same.
    const tagKZRECT b{3, 3, 6, 6};
    EXPECT_TRUE(S(origin).PreciseCollision(0, &b, 3, 3, 1, 1, 0, &S(corner), 0, &a, 0, 0, 1, 1, 0));
    EXPECT_FALSE(S(origin).PreciseCollision(0, &b, 3, 3, 1, 1, 0, nullptr, 0, &a, 0, 0, 1, 1, 0));
}

// The point, rectangle, ellipse and line tests on an 8 x 8 sprite at (100, 100) with one solid
// pixel at (5, 5), its box (100, 100, 107, 107).
struct ShapeCase {
    const char* what;
    char shape; // p point, r rectangle, e ellipse, l line
    tagKZRECT r; // point (left, top), rectangle, ellipse box, or line ends (left, top)-(right, bottom)
    float scale;
    bool hit;
};

const ShapeCase kShapes[] = {
    {"point on the pixel", 'p', {105, 105, 0, 0}, 1, true},
    {"point beside it", 'p', {104, 105, 0, 0}, 1, false},
    {"rectangle around it", 'r', {104, 104, 106, 106}, 1, true},
    {"rectangle short of it", 'r', {100, 100, 104, 107}, 1, false},
    {"rectangle on it at scale 2", 'r', {110, 110, 111, 111}, 2, true},
    {"rectangle before it at scale 2", 'r', {108, 108, 109, 115}, 2, false},
    {"ellipse around it", 'e', {103, 103, 107, 107}, 1, true},
    {"ellipse box holding it in a corner", 'e', {105, 105, 111, 111}, 1, false},
    {"ellipse of a one-pixel-wide box", 'e', {105, 100, 105, 110}, 1, false},
    {"diagonal through it", 'l', {100, 100, 107, 107}, 1, true},
    {"diagonal beside it", 'l', {100, 101, 107, 108}, 1, false},
    {"steep line through it", 'l', {104, 101, 106, 109}, 1, true},
    {"vertical line through it", 'l', {105, 90, 105, 120}, 1, true},
    {"horizontal line beside it", 'l', {90, 104, 120, 104}, 1, false},
};

class PreciseShapes : public PreciseCollision, public testing::WithParamInterface<ShapeCase> {};

TEST_P(PreciseShapes, FindTheSolidPixel)
{
    const ShapeCase& c = GetParam();
    Add(MaskSprite({kDot}, 1));
    Load();
    const int size = (int)(8 * c.scale);
    const tagKZRECT box{100, 100, 100 + size - 1, 100 + size - 1};
    CSprite& s = S(0);
    bool hit = false;
    switch (c.shape) {
    case 'p':
        hit = s.PreciseCollisionPoint(0, &box, 100, 100, c.scale, c.scale, 0, c.r.left, c.r.top);
        break;
    case 'r':
        hit = s.PreciseCollisionRectangle(0, &box, 100, 100, c.scale, c.scale, 0, &c.r);
        break;
    case 'e':
        hit = s.PreciseCollisionEllipse(0, &box, 100, 100, c.scale, c.scale, 0, &c.r);
        break;
    default:
        hit = s.PreciseCollisionLine(0, &box, 100, 100, c.scale, c.scale, 0, c.r.left, c.r.top, c.r.right,
                                     c.r.bottom);
    }
    EXPECT_EQ(hit, c.hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreciseShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (isalnum((unsigned char)*c))
                                     name += *c;
                             return name;
                         });

TEST_F(PreciseCollision, ZeroScalesAndNaNsPutPixelsOutside)
{
    Add(MaskSprite({Art(8, std::string(8, '#'))}, 1));
    Load();
    CSprite& s = S(0);
    const tagKZRECT box{100, 100, 107, 107};
    const float nan = std::nanf("");
    for (float scale : {0.0f, nan}) {
        EXPECT_FALSE(s.PreciseCollisionPoint(0, &box, 100, 100, scale, 1, 0, 101, 101)) << scale;
        EXPECT_FALSE(s.PreciseCollisionRectangle(0, &box, 100, 100, scale, 1, 0, &box)) << scale;
        EXPECT_FALSE(s.PreciseCollisionLine(0, &box, 100, 100, 1, scale, 30, 100, 100, 107, 105)) << scale;
        EXPECT_FALSE(s.PreciseCollision(0, &box, 100, 100, scale, scale, 0, &s, 0, &box, 100, 100, 1, 1, 0)) << scale;
    }
    EXPECT_FALSE(s.PreciseCollisionEllipse(0, &box, 100, 100, 1, 1, nan, &box));
    EXPECT_TRUE(s.PreciseCollisionEllipse(0, &box, 100, 100, 1, 1, 0, &box));
}

TEST_F(PreciseCollision, WithoutMasksTheFrameRectangleIsSolid)
{
    SpriteFields bare = MaskSprite({Art(4, std::string(4, '.'))}, 1);
    bare.masks.clear();
    Add(bare);
    SpriteFields pixel = MaskSprite({{"."}}, 1);
    pixel.masks.clear();
    Add(pixel);
    SpriteFields none = bare;
    none.frameWord = 0;
    Add(none);
    Load();
    CSprite& s = S(0);
    const tagKZRECT box{0, 0, 9, 9};
    EXPECT_TRUE(s.PreciseCollisionPoint(0, &box, 0, 0, 1, 1, 0, 50, 50)) << "no masks: true";
    EXPECT_TRUE(s.PreciseCollisionRectangle(0, &box, 0, 0, 1, 1, 0, &box));
    EXPECT_TRUE(s.PreciseCollisionEllipse(0, &box, 0, 0, 1, 1, 0, &box));
    EXPECT_TRUE(s.PreciseCollisionLine(0, &box, 0, 0, 1, 1, 0, 0, 0, 9, 5));
    // Against another sprite only the frame's own pixels count.
    const tagKZRECT inside{2, 2, 2, 2}, outside{6, 6, 6, 6};
    EXPECT_TRUE(s.PreciseCollision(0, &box, 0, 0, 1, 1, 0, &S(1), 0, &inside, 2, 2, 1, 1, 0));
    EXPECT_FALSE(s.PreciseCollision(0, &box, 0, 0, 1, 1, 0, &S(1), 0, &outside, 6, 6, 1, 1, 0));
    EXPECT_FALSE(s.PreciseCollision(0, &box, 0, 0, 1, 1, 0, &S(2), 0, &inside, 2, 2, 1, 1, 0)) << "no frames";
}

// Masks packed for one size must never be unpacked with another: a data-file sprite that
// becomes a copy of a larger sprite forgets its packed masks.
TEST_F(PreciseCollision, CopyIntoADataFileSpriteDropsItsPackedMasks)
{
    SpriteFields big = MaskSprite({Art(64, std::string(64, '.'))}, 1);
    big.masks.clear();
    Add(big);
    Add(MaskSprite({kDot}, 1)); // last in the file: its packed masks end the file
    Load();
    CSprite& small = S(1);
    small.Assign(&S(0));
    EXPECT_EQ(small.m_width, 64);
    EXPECT_EQ(small.m_numWADMasks, 0);
    const tagKZRECT box{0, 0, 63, 63};
    EXPECT_TRUE(small.PreciseCollisionPoint(0, &box, 0, 0, 1, 1, 0, 60, 60)) << "no masks: solid";
    EXPECT_FALSE(small.m_maskCreated);
}

} // namespace
