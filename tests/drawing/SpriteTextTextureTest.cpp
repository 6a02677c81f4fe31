// Texture handles and texture coordinates through the function table, on a builder-made data
// file: a data-file frame's handle names its page entry and gives its place on the page; a frame
// made at run time (a texture id), an unknown handle and a font without an entry give the
// defaults; missing resources and vector sprites are reported.
#include "gameloop/GameLoader.h"

#include "assets/Sprite.h"
#include "containers/MathCall.h"
#include "core/Errors.h"
#include "render/RenderStateApi.h"
#include "render/TextureTable.h"
#include "support/BuilderImages.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The numbers of a one-row array result (empty for anything else).
std::vector<double> Row(const KZRValue& v)
{
    std::vector<double> row;
    // The null test comes before m_rowCount is read. Any other result gives an empty row, which
    // then fails the size or equality check of the caller.
    if (RV_Kind(&v) != KIND_ARRAY || !v.pRefArray || v.pRefArray->m_rowCount != 1)
        return row;
    const DynamicArrayOfRValue& r = v.pRefArray->m_pRows[0];
    for (int i = 0; i < r.length; ++i)
        row.push_back(r.items[i].val);
    return row;
}

// Left, top, right and bottom of a whole texture, then the same four numbers that end the row of
// an untrimmed data-file frame.
const std::vector<double> kDefaultUVs{0, 0, 1, 1, 0, 0, 1, 1};

std::string Image(int w, int h) { return SolidImage(w, h, "ff00ffff"); }

// Sprite 0: two 6 x 5 frames. Background 0: 8 x 8. Font 0: one glyph.
std::string Description()
{
    // The glyph's image has no object of its own: substr(1) drops the opening brace of the image
    // text, so its fields join "code" and "shift", and its closing brace ends the glyph.
    return R"({"header": {"projectName": "p", "newFormat": false},
        "sprites": [{"name": "two", "frames": [)" +
           Image(6, 5) + ", " + Image(6, 5) + R"(]}],
        "backgrounds": [{"name": "bk", "image": )" +
           Image(8, 8) + R"(}],
        "fonts": [{"name": "f", "glyphs": [{"code": 65, "shift": 4, )" +
           Image(3, 3).substr(1) + "]}]}";
}

// Loads the small game anew for each test. Texture resources are set up after the base fixture and
// before the load, and TearDown undoes the three steps in reverse order.
class SpriteTextTexture : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        std::string out;
        // A failed load is fatal here, so the test body is skipped and does not read
        // Sprite_Data(0) of a game that is not there.
        ASSERT_TRUE(LoadGameQuietly(BuildGame(Description()), out)) << out;
    }
    void TearDown() override
    {
        UnloadGame();
        FreeTextureResources();
        GLTest::TearDown();
    }
};

TEST_F(SpriteTextTexture, AFramesHandleGivesItsPlaceOnThePage)
{
    const KZRValue handle = Call("sprite_get_texture", {Num(0), Num(1)});
    ASSERT_EQ(RV_Kind(&handle), KIND_PTR);
    const KZTPageEntry* entry = Sprite_Data(0)->m_ppTPE[1];
    STextureArg resolved;
    // The pointer value carries the handle as a number, so it is cast down to 32 bits and
    // resolved, not dereferenced.
    ASSERT_TRUE(GR_Texture_Resolve((int32_t)(intptr_t)handle.ptr, resolved));
    EXPECT_EQ(resolved.entry, entry);

    const std::vector<double> uvs = Row(Call("sprite_get_uvs", {Num(0), Num(1)}));
    ASSERT_EQ(uvs.size(), 8u);
    const STextureEntry* page = TPageEntry_Page(entry);
    ASSERT_NE(page, nullptr);
    // The page keeps the reciprocals of its size: a uScale of 1/256 gives a width of 256. Dividing
    // pixels by these sizes gives the expected coordinates.
    const double width = 1.0 / page->uScale, height = 1.0 / page->vScale;
    EXPECT_NEAR(uvs[0], entry->x / width, 1e-6);
    EXPECT_NEAR(uvs[1], entry->y / height, 1e-6);
    // The right edge is the left one plus the frame's 6 pixels, so on a page 256 wide the two
    // differ by 6/256. The height works the same way with 5.
    EXPECT_NEAR(uvs[2] - uvs[0], 6 / width, 1e-6);
    EXPECT_NEAR(uvs[3] - uvs[1], 5 / height, 1e-6);
    EXPECT_EQ(std::vector<double>(uvs.begin() + 4, uvs.end()), std::vector<double>({0, 0, 1, 1}));
    // The handle itself gives the same; the frames differ.
    EXPECT_EQ(Row(Call("texture_get_uvs", {handle})), uvs);
    // Both frames have the same pixels, so only their places on the page can tell them apart.
    EXPECT_NE(Row(Call("sprite_get_uvs", {Num(0), Num(0)})), uvs);
    // A frame past the last wraps.
    EXPECT_EQ(Row(Call("sprite_get_uvs", {Num(0), Num(3)})), uvs);

    const std::vector<double> background = Row(Call("background_get_uvs", {Num(0)}));
    ASSERT_EQ(background.size(), 8u);
    // The width is that of the sprite's page, so this holds only while the background's page is as
    // wide.
    EXPECT_NEAR(background[2] - background[0], 8 / width, 1e-6);
    EXPECT_EQ(Row(Call("texture_get_uvs", {Call("background_get_texture", {Num(0)})})), background);
    const std::vector<double> font = Row(Call("font_get_uvs", {Num(0)}));
    // A font gives four numbers, without the second four that sprites and backgrounds have.
    ASSERT_EQ(font.size(), 4u);
    EXPECT_GT(font[2], font[0]);
    EXPECT_GT(font[3], font[1]);
}

TEST_F(SpriteTextTexture, RunTimeFramesAndUnknownHandlesGiveTheDefaults)
{
    const uint32_t pixels[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    testing::internal::CaptureStdout(); // the texture's upload notes
    const int made = Sprite_Add_BIN(pixels, 2, 2, 1, false, false, 0, 0);
    testing::internal::GetCapturedStdout();
    // The data file holds sprite 0 only, so the added one gets the next index.
    ASSERT_EQ(made, 1);
    EXPECT_EQ(Row(Call("sprite_get_uvs", {Num(made), Num(0)})), kDefaultUVs);
    const KZRValue id = Call("sprite_get_texture", {Num(made), Num(0)});
    // The handle exists although it has no page entry. That is what separates it from the unknown
    // handles below, which give the same coordinates.
    EXPECT_EQ(Real(Call("texture_exists", {id})), 1);
    EXPECT_EQ(Row(Call("texture_get_uvs", {id})), kDefaultUVs);

    // 1e12 does not fit in 32 bits, and the low 32 bits of 0x100000001 are 1, so a handle cut to
    // 32 bits would be looked up as 1 instead of being unknown.
    for (const KZRValue& unknown : {Num(123456), Num(-1), Num(1e12), Int64(0x100000001)}) {
        EXPECT_EQ(Row(Call("texture_get_uvs", {unknown})), kDefaultUVs) << Real(unknown);
        EXPECT_EQ(Real(Call("texture_exists", {unknown})), 0) << Real(unknown);
        EXPECT_EQ(Real(Call("texture_get_width", {unknown})), 1) << Real(unknown);
    }
}

TEST_F(SpriteTextTexture, MissingResourcesAndVectorSpritesAreReported)
{
    // The loaded bitmap sprite is only relabelled, which is enough to reach the vector refusals.
    // The missing-resource rows use indices that the data file does not have.
    Sprite_Data(0)->m_kind = SPRITE_KIND_VECTOR;
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        const char* message;
        bool minusOne; // the result is -1, else untouched (undefined)
    } cases[] = {
        {"sprite_get_texture", {Num(5), Num(0)}, "Trying to get texture from non-existing sprite.", false},
        {"sprite_get_uvs", {Num(-1), Num(0)}, "Trying to get texture from non-existing sprite.", false},
        {"sprite_get_texture", {Num(0), Num(0)}, "sprite_get_texture: not supported for vector sprites", true},
        {"sprite_get_uvs", {Num(0), Num(0)}, "sprite_get_uvs: not supported for vector sprites", false},
        {"background_get_uvs", {Num(4)}, "Trying to get texture from non-existing background.", false},
        {"background_get_texture", {Num(4)}, "Trying to get texture from non-existing background.", false},
        {"font_get_uvs", {Num(2)}, "trying to get texture from non-existing font", false},
        {"font_get_texture", {Num(2)}, "trying to get texture from non-existing font", false},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of 1 and the text belong to this call alone.
        errors.Clear();
        const KZRValue result = Call(c.name, c.args);
        EXPECT_EQ(errors.Count(), 1) << c.name;
        EXPECT_NE(std::string(errors.Text()).find(c.message), std::string::npos) << c.name << ": " << errors.Text();
        // Among the cases only sprite_get_texture on a vector sprite answers -1. The others leave
        // the result undefined, so a script sees no number.
        if (c.minusOne)
            EXPECT_EQ(Real(result), -1) << c.name;
        else
            EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << c.name;
    }
    Sprite_Data(0)->m_kind = SPRITE_KIND_SKELETON;
    errors.Clear();
    EXPECT_EQ(Real(Call("sprite_get_texture", {Num(0), Num(0)})), -1);
    EXPECT_NE(std::string(errors.Text()).find("sprite_get_texture: not supported for skeleton based sprites"),
              std::string::npos);
    // The kind goes back to bitmap before TearDown unloads the game. The checks above are EXPECTs,
    // so a failed one still reaches this line.
    Sprite_Data(0)->m_kind = SPRITE_KIND_BITMAP;
}

TEST_F(SpriteTextTexture, StageOptionsTouchOnlyStagesZeroToSeven)
{
    // Each row pairs the setter for all stages with the one for a single stage and the getter that
    // reads a stage back.
    const struct {
        const char *all, *one;
        bool (*get)(int);
    } options[] = {
        {"texture_set_interpolation", "texture_set_interpolation_ext", GR_D3D_Get_Texture_Interpolation_Ext},
        {"texture_set_repeat", "texture_set_repeat_ext", GR_D3D_Get_Texture_Repeat_Ext},
    };
    for (const auto& o : options) {
        // Starts with every stage off, so a stage that is on afterwards was switched on by one of
        // the three calls below.
        Call(o.all, {Num(0)});
        // 8 and -1 lie just outside the range and must change nothing, not even a neighbouring
        // stage.
        Call(o.one, {Num(8), Num(1)});
        Call(o.one, {Num(-1), Num(1)});
        // 0.6 has to count as on. Cut to an integer it would be 0 and stage 3 would stay off.
        Call(o.one, {Num(3), Num(0.6)});
        for (int stage = 0; stage < 8; ++stage)
            EXPECT_EQ(o.get(stage), stage == 3) << o.one << " stage " << stage;
        Call(o.all, {Num(0)});
    }
}

} // namespace
