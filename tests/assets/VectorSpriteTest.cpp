// Vector sprite data read and built into sprites: the two header forms, run-length masks,
// malformed data refused whole (cut short at every length, indices past their arrays) with the
// sprite left as it was; the size, box, origin and max radius a ".kzs" sprite and a record's
// sprite get; gradients sampled and made into textures; bitmaps of each format the builder
// writes decoded into textures; sprite_add of ".kzs" files and their masks; a bad record stops
// the data file's load.
#include "ImageFiles.h"
#include "VectorData.h"
#include "assets/Sprite.h"
#include "assets/SpriteVector.h"
#include "gameloop/GameLoader.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "support/BuilderImages.h"
#include "support/ErrorLines.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for reading and building vector data. It gives each test texture resources, a fresh
// sprite table and a save area, and m_save is that area's path, where Write puts files that
// Sprite_Add then finds by bare name.
class VectorSprite : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        m_save = UseTestSaveArea("vector_");
        Sprite_Init();
    }
    void TearDown() override
    {
        // The table is set up anew while the texture resources still exist, and the GL fixture
        // goes last: the reverse of SetUp.
        Sprite_Init();
        FreeTextureResources();
        GLTest::TearDown();
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteBytes(m_save + name, bytes.data(), bytes.size());
    }
    std::string m_save;
};

// Assumes that item 0 is a shape with at least one sub-shape and mesh. The reference is good only
// until the sprite's data is cleared or rebuilt.
const SWF_Mesh& FirstMesh(const CSprite& s) { return s.m_ppSWFItems[0]->shape.subShapes[0].meshes[0]; }

TEST_F(VectorSprite, TheHeaderGivesTheVersionAndTheMeshCounts)
{
    struct Case {
        uint32_t first;
        int32_t version;
        int expectVersion;
    } cases[] = {{0x80000000u, 6, 6}, {0x80000000u, 5, 5}, {0, 0, 4}};
    for (const Case& c : cases) {
        STriangleData d;
        d.first = c.first;
        d.version = c.version;
        const std::vector<uint8_t> data = TriangleData(d);
        // SWF_Read is called without a sprite, so the parsed items stay with the test and are
        // released by SWF_FreeParsed at the end of each round.
        SWF_Parsed parsed;
        std::string error;
        ASSERT_TRUE(SWF_Read(data.data(), data.size(), parsed, error)) << c.expectVersion << ": " << error;
        EXPECT_EQ(parsed.version, c.expectVersion);
        ASSERT_EQ(parsed.items.size(), 1u);
        const SWF_Mesh& mesh = parsed.items[0]->shape.subShapes[0].meshes[0];
        EXPECT_EQ(mesh.fillVerts.size(), 3u);
        EXPECT_EQ(mesh.fillTris, (std::vector<uint16_t>{0, 1, 2}));
        // This triangle is written without fringe data, so the arrays are empty for versions 5 and
        // 6 as well as for 4.
        EXPECT_TRUE(mesh.fillFringeEdges.empty() && mesh.fillFringeOffsets.empty());
        ASSERT_EQ(parsed.timeline->frames.size(), 1u);
        EXPECT_FLOAT_EQ(parsed.timeline->maxX, 10.0f);
        SWF_FreeParsed(parsed);
    }
}

TEST_F(VectorSprite, MalformedDataIsRefusedAndTheSpriteStaysAsItWas)
{
    const std::vector<uint8_t> good = TriangleData({});
    CSprite sprite;
    ASSERT_TRUE(sprite.BuildSWFData(good.data(), (int)good.size(), 0, 0));
    sprite.m_kind = SPRITE_KIND_VECTOR;
    // The frame count and the mesh are compared again after all the refusals, which shows that new
    // data is checked in full before the old is replaced.
    const int frames = sprite.m_numb;
    std::string error;
    // Cut short at every length.
    for (size_t n = 0; n < good.size(); ++n) {
        // The copy holds just n bytes, so nothing valid follows the end. It starts with n = 0,
        // where there is not even a header.
        std::vector<uint8_t> cut(good.begin(), good.begin() + (long)n);
        EXPECT_FALSE(sprite.BuildSWFData(cut.data(), (int)cut.size(), 0, 0, &error)) << n << " bytes";
    }
    // The text is that of the last cut, one byte short of the whole.
    EXPECT_NE(error.find("needs"), std::string::npos) << error;
    struct Case {
        STriangleData data;
        const char* message;
    } cases[] = {
        {Triangle(0x80000000u, 6, 0, 3), "item 0, sub-shape 0, mesh 0: a fill triangle refers to vertex 3 of 3"},
        {Triangle(0x80000000u, 6, 1, 2), "item 0, sub-shape 0, mesh 0: fill style 1 is past the 1 fill styles"},
        {Triangle(0x80000000u, 6, 0xFFFFFFFEu, 2), "fill style -2 is past"},
        {Triangle(0xFFFFFFF0u, 6, 0, 2), "header: the JPEG tables needs 2147483632 bytes at offset 8"},
    };
    // Each row breaks one field. The fill style 0xFFFFFFFE is read as signed, giving -2, so the
    // check has to cover both ends of the range. In 0xFFFFFFF0 the top bit is the version mark and
    // the other bits, 0x7FFFFFF0 = 2147483632, are the table length, which starts after two 4-byte
    // words at offset 8.
    for (const Case& c : cases) {
        const std::vector<uint8_t> bad = TriangleData(c.data);
        EXPECT_FALSE(sprite.BuildSWFData(bad.data(), (int)bad.size(), 0, 0, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A null pointer is refused even with a length that is not zero.
    EXPECT_FALSE(sprite.BuildSWFData(nullptr, 10, 0, 0));
    EXPECT_EQ(sprite.m_numb, frames);
    EXPECT_EQ(FirstMesh(sprite).fillVerts.size(), 3u) << "the first data is still in place";

    // A ".kzs" file of bad data leaves a sprite in the table untouched, with a message.
    Write("bad.kzs", TriangleData(Triangle(0x80000000u, 6, 0, 9)));
    Write("good.kzs", good);
    const int index = Sprite_Add("good.kzs", 1, false, false, false, false, 0, 0);
    ASSERT_GE(index, 0);
    ErrorLines lines;
    // The replacement asks for origin (3, 3). The sprite's origin is still 0 afterwards, so a
    // failed replace does not apply its other arguments either.
    EXPECT_FALSE(Sprite_Replace(index, "bad.kzs", 1, false, false, false, false, 3, 3));
    EXPECT_NE(lines.Text().find("bad.kzs\": item 0, sub-shape 0, mesh 0: a fill triangle refers to vertex 9"),
              std::string::npos)
        << lines.Text();
    const CSprite* kept = Sprite_Data(index);
    EXPECT_EQ(kept->m_kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(kept->m_numb, 1);
    EXPECT_EQ(kept->m_xOrigin, 0);
    // A failed add gives -1 and no sprite index.
    EXPECT_EQ(Sprite_Add("bad.kzs", 1, false, false, false, false, 0, 0), -1);
}

TEST_F(VectorSprite, MasksAreRunLengthCodedAndMakeTheSpritePrecise)
{
    // 0x85: six bytes of 1; 0x02: three bytes of 0; a run past the end is dropped.
    STriangleData d;
    // The top bit of a run is the mask value and the low seven bits are its length less one. The
    // mask has 4 * 3 = 12 bytes: 6 and 3 are used, so only 3 of the last run's 4 fit.
    d.maskRuns = {0x85, 0x02, 0x83};
    d.maskW = 4;
    d.maskH = 3;
    Write("masked.kzs", TriangleData(d));
    const int index = Sprite_Add("masked.kzs", 1, false, true, false, false, 1, 2);
    ASSERT_GE(index, 0);
    const CSprite* s = Sprite_Data(index);
    EXPECT_TRUE(s->m_precise);
    // The size is that of the masks here, one mask byte to a pixel.
    EXPECT_EQ(s->m_width, 4);
    EXPECT_EQ(s->m_height, 3);
    ASSERT_EQ(s->m_numMasks, 1);
    // The mask is stored row after row with one byte per pixel, so 12 bytes cover all of it.
    const std::vector<uint8_t> mask(s->m_pMasks[0].m_pMaskData, s->m_pMasks[0].m_pMaskData + 12);
    EXPECT_EQ(mask, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(s->m_bboxMode, BBOX_MODE_AUTOMATIC);
    EXPECT_EQ(s->m_xOrigin, 1);
    EXPECT_EQ(s->m_yOrigin, 2);
}

TEST_F(VectorSprite, TheSizeBoxAndRadiusComeFromTheTimeline)
{
    // Bounds 0..210 x 0..130 twips: 10.5 x 6.5 pixels, truncated.
    const std::string json = OneFrame({SquareShape(1, 0, 0, 100, Solid("0xFF0000FF"))}, {Placed(0, 1)}, 0);
    std::string description = json;
    // The bounds are replaced in the text because OneFrame takes one size for both directions, and
    // the test needs width and height to differ. If the text were not found, replace would throw.
    const std::string from = R"("bounds": [0, 0, 0, 0])", to = R"("bounds": [0, 210, 0, 130])";
    description.replace(description.find(from), from.size(), to);
    Write("plain.kzs", BuildVector(description));
    const int index = Sprite_Add("plain.kzs", 1, true, true, false, false, 0, 0);
    ASSERT_GE(index, 0);
    CSprite* s = Sprite_Data(index);
    EXPECT_FALSE(s->m_precise) << "no masks";
    // 210 / 20 = 10.5 and 130 / 20 = 6.5, both cut down. The square's own size of 5 pixels plays
    // no part.
    EXPECT_EQ(s->m_width, 10);
    EXPECT_EQ(s->m_height, 6);
    EXPECT_EQ(s->m_bbox.left, 0);
    EXPECT_EQ(s->m_bbox.right, 10);
    EXPECT_EQ(s->m_bbox.bottom, 6);
    // sqrt(10^2 + 6^2) = 11.66: truncated, not rounded up.
    EXPECT_EQ(s->m_maxRadius, 11);
    // A vector frame is drawn from meshes, so there is no single texture to return.
    EXPECT_EQ(s->GetTexture(0), -1);
    // The box comes back as four ints in the order left, top, right, bottom, and the caller has to
    // free it.
    int* box = s->GetBoundingBoxImg(0);
    EXPECT_EQ(box[2], 10);
    EXPECT_EQ(box[3], 6);
    MemoryManager::Free(box);
    // The box is emptied first, so the value checked below can only come from ComputeBoundingBox.
    s->m_bbox = tagKZRECT{};
    s->ComputeBoundingBox();
    EXPECT_EQ(s->m_bbox.right, 10) << "the automatic box is the timeline's";
}

TEST_F(VectorSprite, ARecordKeepsItsBoxAndOriginUnlessPrecise)
{
    // The masks are 3 x 2 while the timeline is 200 twips, or 10 x 10 pixels. The different sizes
    // show which of the two each field is taken from.
    const std::string vector = OneFrame({SquareShape(1, 0, 0, 200, Solid("0xFF0000FF"))}, {Placed(0, 1)}, 200,
                                        R"(, "masks": [)" + SolidImage(3, 2, "ffffffff") + "]");
    const std::string json = R"({"header": {"projectName": "p"}, "sprites": [
        {"name": "loose", "vector": )" + vector + R"(, "originX": 2, "originY": 1, "bboxMode": "manual",
         "bbox": {"left": 1, "top": 1, "right": 2, "bottom": 1}},
        {"name": "tight", "vector": )" + vector + R"(, "originX": 2, "originY": 1, "precise": true,
         "bboxMode": "manual", "bbox": {"left": 1, "top": 1, "right": 2, "bottom": 1}}]})";
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes = BuildGame(json, &layout);
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    // Both records hold the same vector data, origin and manual box and differ only in "precise",
    // so any difference between the two sprites comes from that flag.
    const CSprite* loose = Sprite_Data(Sprite_Find("loose"));
    CSprite* tight = Sprite_Data(Sprite_Find("tight"));
    ASSERT_TRUE(loose && tight);
    for (const CSprite* s : {loose, static_cast<const CSprite*>(tight)}) {
        EXPECT_EQ(s->m_kind, SPRITE_KIND_VECTOR);
        EXPECT_EQ(s->m_numb, 1);
        // The masks give the size even to the sprite that is not precise and so makes no masks of
        // its own.
        EXPECT_EQ(s->m_width, 3) << "the masks' size";
        EXPECT_EQ(s->m_xOrigin, 2);
    }
    EXPECT_EQ(loose->m_bbox.left, 1);
    EXPECT_EQ(loose->m_bbox.right, 2);
    EXPECT_EQ(loose->m_bboxMode, BBOX_MODE_MANUAL);
    EXPECT_FALSE(loose->m_maskCreated) << "not precise: no masks";
    // For a precise sprite the timeline's box replaces the record's manual box of (1, 1) to (2,
    // 1).
    EXPECT_EQ(tight->m_bbox.left, 0);
    EXPECT_EQ(tight->m_bbox.right, 10) << "the timeline's box";
    EXPECT_TRUE(tight->m_maskCreated);
    // The record's 10 x 10 red square, its origin (2, 1) at (10, 10).
    ProjectPixels();
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    // Culling is switched off for this one draw. The flag is static and shared by all sprites, so
    // it is set back at once.
    CSprite::ms_ignoreCull = true;
    tight->Draw(0, 10, 10, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    CSprite::ms_ignoreCull = false;
    Graphics::Flush();
    // With the origin at (10, 10), the square starts at (10 - 2, 10 - 1) = (8, 9) and ends before
    // (18, 19). The three pixels are its first corner, one past its right side and one below it.
    EXPECT_GT(ReadPixel(8, 9)[0], 250);
    EXPECT_EQ(ReadPixel(19, 9)[0], 0);
    EXPECT_EQ(ReadPixel(8, 19)[0], 0);
    UnloadGame();

    // A record whose vector data claims more items than there are stops the load.
    std::vector<uint8_t> bad = bytes;
    // The word overwritten is the item count inside the second sprite's vector data. 0x7FFFFFF is
    // the 134217727 in the message, which also names the sprite by index and name.
    SetImageWord(bad, ImageWord(bytes, FieldAt(layout, "SPRT[1]")) + 80 + 8, 0x7FFFFFF);
    ASSERT_FALSE(LoadGameQuietly(bad, out));
    EXPECT_NE(out.find("SPRT chunk: sprite 1 \"tight\": vector data: items: item count 134217727 needs"),
              std::string::npos)
        << out;
    UnloadGame();
}

TEST_F(VectorSprite, GradientsSampleAndBecomeTextures)
{
    SWF_GradientFillStyleData g;
    // Colours hold red in the low byte, then green, blue and alpha, so 0xFF0000FF is opaque red
    // and 0xFFFF0000 opaque blue.
    g.entries = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
    struct Case {
        int position;
        uint32_t colour;
    } cases[] = {
        {128, 0xFE7F007Fu}, // t = 128: each channel half of each, the quotients truncated
        {0, 0xFF0000FFu},   {-40, 0xFF0000FFu}, {255, 0xFFFF0000u}, {999, 0xFFFF0000u},
    };
    // At 128 each entry gives a truncated 0x7F, so alpha, the sum of two halves, is 0xFE and not
    // 0xFF. Positions outside 0 to 255 take the colour of the nearer end.
    for (const Case& c : cases)
        EXPECT_EQ(CSprite::SampleGradient(&g, c.position), c.colour) << c.position;
    EXPECT_EQ(CSprite::SampleGradient(nullptr, 5), 0u);
    SWF_GradientFillStyleData late;
    // Two entries at one ratio leave a span of 100 - 100 = 0, which must not become a divisor. The
    // first entry's colour is used instead.
    late.entries = {{100, 0xFF00FF00u}, {100, 0xFF0000FFu}};
    EXPECT_EQ(CSprite::SampleGradient(&late, 50), 0xFF00FF00u) << "before the first ratio";
    EXPECT_EQ(CSprite::SampleGradient(&late, 100), 0xFF00FF00u) << "equal ratios: t = 0";

    struct Texel {
        int kind, width, height, x, y;
        uint32_t colour;
    } textures[] = {
        {SWF_GRADIENT_LINEAR, 256, 1, 0, 0, 0xFF0000FFu},  {SWF_GRADIENT_LINEAR, 256, 1, 255, 0, 0xFFFF0000u},
        {SWF_GRADIENT_RADIAL, 64, 64, 31, 31, 0xFF0000FFu}, {SWF_GRADIENT_RADIAL, 64, 64, 0, 0, 0xFFFF0000u},
    };
    // A linear gradient becomes a strip of 256 x 1 and a radial one a 64 x 64 square. (31, 31) is
    // next to the centre and gives the first colour; the corner (0, 0) is about 45 pixels out,
    // past the radius of 32, and gives the last.
    for (const Texel& t : textures) {
        g.kind = t.kind;
        CSprite::SetupGradientTexture(&g);
        ASSERT_TRUE(GR_Texture_Exists(g.textureId));
        EXPECT_EQ(tex_textures[g.textureId]->width, t.width);
        EXPECT_EQ(tex_textures[g.textureId]->height, t.height);
        const Texture* texture = g.texture;
        EXPECT_EQ(texture->m_pPixels[t.y * texture->m_Width + t.x], t.colour) << t.x << ", " << t.y;
        // The same style is used again in the next round and gets a new texture, so this one is
        // freed first.
        GR_Texture_Free(g.textureId);
    }
    g.kind = 7;
    // The id still names the texture freed last, so it is set to -1 to show that an unknown kind
    // leaves it alone.
    g.textureId = -1;
    CSprite::SetupGradientTexture(&g);
    EXPECT_EQ(g.textureId, -1) << "no texture for another kind";
}

TEST_F(VectorSprite, BitmapsOfEachFormatBecomeTextures)
{
    // 16 x 8: left half red, right half blue, alpha 255 except the alpha image's.
    const Picture picture = MakePicture(16, 8, [](int x, int) { return x < 8 ? 0xFF0000FFu : 0xFFFF0000u; });
    WritePNG(m_save + "pic.png", picture);
    const std::vector<uint8_t> jpeg = EncodeJPEG(picture);
    WriteBytes(m_save + "pic.jpg", jpeg.data(), jpeg.size());
    WriteBytes(m_save + "other.jpg", jpeg.data(), jpeg.size());
    std::string pixels = R"("width": 16, "height": 8, "rgba": ")";
    for (int i = 0; i < 16 * 8; ++i)
        pixels += i % 16 < 8 ? "ff0000ff" : "0000ffff";
    pixels += "\"";
    // The alpha image is 0x40 throughout and is joined to a JPEG, which has no alpha channel of
    // its own.
    const std::string alpha = R"("file": "pic.jpg", "alpha": )" + SolidImage(16, 8, "00000040");
    struct Case {
        std::string bitmap;
        int alphaAtLeft;
    } cases[] = {
        {R"("file": "pic.png")", 255},
        {R"("file": "pic.jpg")", 255},
        {R"("file": "pic.jpg", "sharedTables": true)", 255},
        {alpha, 0x40},
        {pixels, 255},
    };
    for (const Case& c : cases) {
        const std::string& bitmap = c.bitmap;
        // A second bitmap of the same JPEG with shared tables: both use the one copy.
        std::string items = R"({"kind": "bitmap", "id": 4, )" + bitmap + "}";
        // The second item names another file with the same contents, so a mix-up of the shared
        // tables with the picture data would show in either bitmap.
        if (bitmap.find("sharedTables") != std::string::npos)
            items += R"(, {"kind": "bitmap", "id": 5, "file": "other.jpg", "sharedTables": true})";
        const std::vector<uint8_t> data =
            BuildVector(R"({"items": [)" + items + R"(], "timeline": {"bounds": [0, 320, 0, 160], "frames": []}})",
                        m_save);
        CSprite s;
        std::string error;
        ASSERT_TRUE(s.BuildSWFData(data.data(), (int)data.size(), 0, 0, &error)) << c.bitmap << ": " << error;
        // The timeline has no frames and all the items are bitmaps, so reading the bitmap member
        // is right for each of them.
        for (int i = 0; i < s.m_numSWFItems; ++i) {
            const SWF_Bitmap& b = s.m_ppSWFItems[i]->bitmap;
            ASSERT_TRUE(GR_Texture_Exists(b.textureId)) << c.bitmap;
            EXPECT_EQ(b.width, 16);
            EXPECT_EQ(b.height, 8);
            // Samples are taken at x = 2 and x = 13 in row 2, well inside each half. JPEG is
            // lossy, so the colours have limits while alpha must match exactly.
            const uint32_t left = b.texture->m_pPixels[2 * b.texture->m_Width + 2];
            const uint32_t right = b.texture->m_pPixels[2 * b.texture->m_Width + 13];
            EXPECT_GT(left & 0xFF, 0xE0u) << c.bitmap;
            EXPECT_LT((left >> 16) & 0xFF, 0x20u) << c.bitmap;
            EXPECT_GT((right >> 16) & 0xFF, 0xE0u) << c.bitmap;
            EXPECT_EQ(left >> 24, (uint32_t)c.alphaAtLeft) << c.bitmap;
        }
        // Releases the items and their textures before the next case builds its own.
        s.ClearSWFData();
    }
}

TEST_F(VectorSprite, AKZSFileAddedCollidesThroughItsMask)
{
    // A 4 x 4 mask solid on its left half.
    std::string hex;
    // Columns 0 and 1 of each row are opaque and columns 2 and 3 fully transparent; the builder
    // turns this image into the mask.
    for (int i = 0; i < 16; ++i)
        hex += i % 4 < 2 ? "ffffffff" : "00000000";
    const std::string vector = OneFrame({SquareShape(1, 0, 0, 80, Solid("0xFF0000FF"))}, {Placed(0, 1)}, 80,
                                        R"(, "masks": [{"width": 4, "height": 4, "rgba": ")" + hex + "\"}]");
    Write("half.kzs", BuildVector(vector));
    const int index = Sprite_Add("half.kzs", 1, false, true, false, false, 0, 0);
    ASSERT_GE(index, 0);
    CSprite* s = Sprite_Data(index);
    EXPECT_EQ(s->m_kind, SPRITE_KIND_VECTOR);
    ASSERT_TRUE(s->m_precise);
    // The box covers all 4 x 4 pixels of the sprite at (100, 100), so every point below is inside
    // it and only the mask can decide. Without scale or rotation the mask column is px - 100: 101
    // falls on column 1, solid, and 102 on column 2, clear.
    const tagKZRECT box{100, 100, 103, 103};
    struct Case {
        int px, py;
        bool hit;
    } cases[] = {{100, 100, true}, {101, 103, true}, {102, 100, false}, {103, 103, false}};
    for (const Case& c : cases)
        EXPECT_EQ(s->PreciseCollisionPoint(0, &box, 100, 100, 1.0f, 1.0f, 0.0f, c.px, c.py), c.hit)
            << c.px << ", " << c.py;
    // A file that does not exist is refused with -1, as bad data is.
    EXPECT_EQ(Sprite_Add("missing.kzs", 1, false, true, false, false, 0, 0), -1);
}

} // namespace
