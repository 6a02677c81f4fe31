// The background and sound resource functions called through the function table on a builder
// game whose background 0 "stone" is an 8 x 4 image on a texture page: deletion of an absent id,
// colour and gradient backgrounds with their sizes checked, optional preload arguments, PNG
// saves, copies; the sound names answer through the audio placeholders.
#include "SpriteBackgroundFontGame.h"

#include "assets/Background.h"
#include "core/Errors.h"
#include "render/ImageCodec.h"
#include "support/ErrorLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// "stone" gets index 0 and "bare", which has no image, index 1. The tests pass these numbers
// directly, and the first background created after them gets 2.
const std::string kBackgrounds =
    R"("backgrounds": [{"name": "stone", "image": )" + SolidImage(8, 4, "ff8000ff") + R"(}, {"name": "bare"}])";

// Loads the same two backgrounds anew for each test, so a deletion or an added index in one test
// does not shift the numbers in another.
class BackgroundResource : public ResourceGame {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Load(kBackgrounds);
    }
};

TEST_F(BackgroundResource, DeletingAnAbsentBackgroundIsReported)
{
    // The first delete succeeds and leaves index 1 empty, so the same call below meets a missing
    // background.
    EXPECT_EQ(Number("background_delete", {Num(1)}), 1.0);
    KZErrorCapture errors;
    EXPECT_EQ(Number("background_delete", {Num(1)}), 0.0);
    EXPECT_EQ(LastError(errors), "Trying to delete non-existing background.");
    // A negative index is reported like an empty one, which makes two errors.
    EXPECT_EQ(Number("background_delete", {Num(-1)}), 0.0);
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_EQ(Number("background_exists", {Num(1)}), 0.0);
    EXPECT_EQ(Text("background_get_name", {Num(1)}), "<undefined>");
    EXPECT_EQ(Text("background_name", {Num(0)}), "stone");
    EXPECT_EQ(Number("background_get_width", {Num(1)}), -1.0);
    EXPECT_EQ(Number("background_duplicate", {Num(1)}), -1.0);
    EXPECT_EQ(LastError(errors), "Trying to duplicate non-existing background.");
    // The source, index 1, is the missing one here; the target exists.
    Call("background_assign", {Num(0), Num(1)});
    EXPECT_EQ(LastError(errors), "Error assigning a background.");
    EXPECT_EQ(Number("background_replace", {Num(1), Str("x.png"), Num(0), Num(0)}), 0.0);
    EXPECT_EQ(LastError(errors), "Trying to replace non-existing background.");
}

TEST_F(BackgroundResource, ColourAndGradientBackgroundsCheckTheirSize)
{
    const double plain = Number("background_create_colour", {Num(5), Num(3), Num(0x0000FF)});
    ASSERT_EQ(plain, 2.0);
    EXPECT_EQ(Number("background_get_width", {Num(plain)}), 5.0);
    EXPECT_EQ(Number("background_get_height", {Num(plain)}), 3.0);
    EXPECT_EQ(Number("background_get_preload", {Num(plain)}), 1.0) << "three arguments preload";
    // The optional fourth argument is the preload flag, and 0 turns it off.
    const double flagged = Number("background_create_color", {Num(2), Num(2), Num(0), Num(0)});
    EXPECT_EQ(Number("background_get_preload", {Num(flagged)}), 0.0);

    const int before = Background_Number();
    const double gradient = Number("background_create_gradient", {Num(4), Num(2), Num(0), Num(0xFFFFFF), Num(0)});
    EXPECT_EQ(Background_Number(), before + 1) << "exactly one background";
    // The new background goes at the end, so its index equals the count before the call.
    EXPECT_EQ(gradient, before);
    EXPECT_EQ(Number("background_get_width", {Num(gradient)}), 4.0);

    KZErrorCapture errors;
    // Zero, negative and oversized sides are tried on either axis. A refused size still returns
    // the index of an existing but empty background, so a caller has to look at the width, not the
    // index, to notice the refusal.
    for (auto [w, h] : {std::pair{0.0, 4.0}, {4.0, -1.0}, {1e6, 4.0}, {4.0, 70000.0}}) {
        const double refused = Number("background_create_color", {Num(w), Num(h), Num(0)});
        EXPECT_EQ(Number("background_exists", {Num(refused)}), 1.0) << w << " x " << h;
        EXPECT_EQ(Number("background_get_width", {Num(refused)}), 0.0) << "left empty";
        EXPECT_THAT(std::string(errors.Text()), testing::HasSubstr("background_create_color: size"));
    }
    Number("background_create_gradient", {Num(-3), Num(4), Num(0), Num(0), Num(1)});
    // The message names the function that was called and prints the size as it was given.
    EXPECT_THAT(std::string(errors.Text()), testing::HasSubstr("background_create_gradient: size -3 x 4"));
}

TEST_F(BackgroundResource, SavesWriteOnlyImagesHeldInMemory)
{
    {
        // Background 0 lives on a texture page and has no bitmap of its own. That is only logged
        // to the console, while an index without a background raises an error further down.
        ErrorLines lines(dbg_csol);
        Call("background_save", {Num(0), Str("stone.png")});
        EXPECT_EQ(lines.Text(), "background_save() failed - no bitmap data available\n");
        EXPECT_FALSE(std::filesystem::exists(m_save + "stone.png"));
    }
    KZErrorCapture errors;
    Call("background_save", {Num(9), Str("none.png")});
    EXPECT_EQ(LastError(errors), "Trying to save non-existing background bitmap.");

    // Duplicating a background from a texture page gives the copy its own bitmap in memory, which
    // is why the copy can be saved when the source cannot.
    const double copy = Number("background_duplicate", {Num(0)});
    EXPECT_EQ(Number("background_get_height", {Num(copy)}), 4.0);
    Call("background_save", {Num(copy), Str("copy.png")});
    std::ifstream in(m_save + "copy.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    int w = 0, h = 0;
    // The decoded pixels belong to the image codec and are valid until FreePNGFile, so the checks
    // come before it.
    const uint32_t* pixels = (const uint32_t*)ReadPNGFile(png.data(), png.size(), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    // Index 3 * 8 + 7 = 31 is the last pixel of the 8 x 4 image. Its bytes ff 80 00 ff read as a
    // little-endian word give 0xFF0080FF, so the channel order survived the save.
    EXPECT_EQ(pixels[3 * 8 + 7], 0xFF0080FFu);
    FreePNGFile();
}

TEST_F(BackgroundResource, SurfaceReadsAreCut)
{
    // No surface 42 has been made, so the call still adds a background but leaves it empty.
    const double none = Number("background_create_from_surface",
                               {Num(42), Num(0), Num(0), Num(4), Num(4), Num(0), Num(0)});
    EXPECT_EQ(Number("background_exists", {Num(none)}), 1.0);
    EXPECT_EQ(Number("background_get_width", {Num(none)}), 0.0);
    Graphics::Clear(0xFF00FF00, 1.0f, 0, eClear_Colour);
    // The rectangle is cut on two sides: from x = 60 only columns 60 to 63 of the 64 wide screen
    // remain, giving 4, and from y = -2 the 8 rows lose the two above the screen, giving 6.
    const double cut = Number("background_create_from_screen", {Num(60), Num(-2), Num(8), Num(8), Num(0), Num(0)});
    EXPECT_EQ(Number("background_get_width", {Num(cut)}), 4.0);
    EXPECT_EQ(Number("background_get_height", {Num(cut)}), 6.0);
    EXPECT_EQ(Number("background_get_preload", {Num(cut)}), 0.0);
    const double longer =
        Number("background_create_from_screen", {Num(0), Num(0), Num(2), Num(2), Num(0), Num(0), Num(1)});
    EXPECT_EQ(Number("background_get_preload", {Num(longer)}), 1.0);
    const double other = Number("background_create_from_screen", {Num(0), Num(0), Num(2), Num(2)});
    EXPECT_EQ(Number("background_get_width", {Num(other)}), 0.0) << "any other count leaves it empty";
}

TEST_F(BackgroundResource, SoundsAnswerThroughTheirTables)
{
    // No sound is loaded, and each query has its own answer for that: 0, "<undefined>", -1 and 0
    // again.
    EXPECT_EQ(Number("sound_exists", {Num(0)}), 0.0);
    EXPECT_EQ(Text("sound_get_name", {Num(0)}), "<undefined>");
    EXPECT_EQ(Number("sound_get_kind", {Num(0)}), -1.0);
    EXPECT_EQ(Number("sound_get_preload", {Num(0)}), 0.0) << "not -1";
    // A file that cannot be loaded gives -1 instead of an index.
    EXPECT_EQ(Number("sound_add", {Str("missing.wav"), Num(0), Num(1)}), -1.0);
    KZErrorCapture errors;
    EXPECT_EQ(Number("audio_delete", {Num(1)}), 0.0) << "the failed add kept slot 0";
    EXPECT_EQ(LastError(errors), "Trying to delete non-existing sound.");
}

} // namespace
