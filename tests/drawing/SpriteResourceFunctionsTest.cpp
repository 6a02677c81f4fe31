// The sprite resource functions called through the function table on a builder game whose
// sprite 0 "tri" has three 16 x 8 frames (red, green, blue) on texture pages and sprite 1 "one"
// a 4 x 4 white frame: absent ids, strips and frames saved as PNG files and decoded again,
// the argument layouts chosen by count, sprites read from surfaces and the screen with their
// rectangles cut to what exists, and the refusals of kinds and of page-drawn sprites.
#include "SpriteBackgroundFontGame.h"

#include "assets/Sprite.h"
#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/ImageCodec.h"
#include "render/Surface.h"
#include "rooms/Room.h"
#include "support/ErrorLines.h"
#include "support/TestSprites.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {


// The fragment has no enclosing braces, so a fixture can append further members to it, as
// SpriteInstances does with its objects and rooms. List order gives the ids: "tri" is 0 and "one"
// is 1.
const std::string kSprites = R"("sprites": [{"name": "tri", "frames": [)" + SolidImage(16, 8, "ff0000ff") + ", " +
                             SolidImage(16, 8, "00ff00ff") + ", " + SolidImage(16, 8, "0000ffff") +
                             R"(]}, {"name": "one", "frames": [)" + SolidImage(4, 4, "ffffffff") + "]}]";

// Loads the two-sprite game before each test, so ids 0 and 1 are taken and the first sprite a test
// adds gets id 2. Several expectations below rest on that number.
class SpriteResource : public ResourceGame {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Load(kSprites);
    }

    // The bytes of a file in the save area; empty when it does not exist.
    std::vector<uint8_t> SavedFile(const std::string& name) const
    {
        // Binary mode keeps line-ending translation away from the PNG bytes. If the file cannot be
        // opened, the stream iterator starts at its end and the vector comes out empty.
        std::ifstream in(m_save + name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // A sprite made by hand of a kind other than bitmap.
    static int SpriteOfKind(int kind)
    {
        // A plain 8 x 8 box gets its kind field overwritten and no vector or skeleton data is put
        // behind it. It therefore suits tests in which a function refuses the sprite by its kind.
        const int id = TestSprite_Box(8, 8);
        Sprite_Data(id)->m_kind = kind;
        return id;
    }
};

// A decoded PNG: size and 0xAABBGGRR pixels.
struct SDecoded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Rows follow each other without padding, so in the 48 pixel wide strip (16, 7) is element 7 *
    // 48 + 16 = 352. There is no range check: tests assert the decoded size before they read
    // pixels.
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// Decodes through the engine's own PNG reader and returns a copy that owns its pixels. When the
// reader gives no image the pixel vector stays empty.
SDecoded DecodePNG(const std::vector<uint8_t>& png)
{
    SDecoded d;
    const uint8_t* pixels = ReadPNGFile(png.data(), png.size(), &d.width, &d.height, false);
    if (pixels)
        d.pixels.assign((const uint32_t*)pixels, (const uint32_t*)pixels + (size_t)d.width * d.height);
    // The copy above has to come first. FreePNGFile takes no pointer, so the codec itself keeps
    // track of the buffer, and d must not depend on it afterwards.
    FreePNGFile();
    return d;
}

// Red sits in the lowest byte and alpha in the highest, the reverse of the "rrggbbaa" text used in
// kSprites: "0000ffff" there is blue and reads back as 0xFFFF0000.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;

TEST_F(SpriteResource, AbsentIdsGiveMinusOneAndUndefinedName)
{
    EXPECT_EQ(Number("sprite_get_number", {Num(0)}), 3.0);
    EXPECT_EQ(Text("sprite_get_name", {Num(1)}), "one");
    // Success gives 1 and frees the slot. The repeat below must then give -1 like an id that never
    // existed, and do so silently, which is why the capture starts only after this call.
    EXPECT_EQ(Number("sprite_delete", {Num(1)}), 1.0);
    KZErrorCapture errors;
    EXPECT_EQ(Number("sprite_delete", {Num(1)}), -1.0) << "a deleted sprite is not deleted again";
    EXPECT_EQ(errors.Count(), 0) << "without a message";
    // The ids cover a negative one, the first past the end (2), one far past it, and slot 1, which
    // was just deleted and must look the same as the others.
    for (double id : {-1.0, 2.0, 1000.0, 1.0}) {
        EXPECT_EQ(Number("sprite_get_number", {Num(id)}), -1.0) << id;
        EXPECT_EQ(Number("sprite_get_width", {Num(id)}), -1.0) << id;
        // sprite_exists answers 0 for an absent id, unlike the number queries around it, which
        // answer -1.
        EXPECT_EQ(Number("sprite_exists", {Num(id)}), 0.0) << id;
        EXPECT_EQ(Text("sprite_get_name", {Num(id)}), "<undefined>") << id;
        EXPECT_EQ(Text("sprite_name", {Num(id)}), "<undefined>") << id;
    }
    EXPECT_EQ(Number("sprite_duplicate", {Num(0)}), 2.0) << "a deleted id is not handed out again";
}

TEST_F(SpriteResource, ADuplicatedSpriteSavesAsAStripAndFrameByFrame)
{
    // The strip is saved from a duplicate because sprite 0 lies on texture pages and has no
    // bitmaps to write. Duplicating it gives each frame its own bitmap.
    const double copy = Number("sprite_duplicate", {Num(0)});
    ASSERT_EQ(copy, 2.0);
    Call("sprite_save_strip", {Num(copy), Str("strip.png")});
    const SDecoded strip = DecodePNG(SavedFile("strip.png"));
    // Three frames of 16 pixels side by side make 48, and the height stays 8. These are assertions
    // because At would read outside the pixels if the size were wrong.
    ASSERT_EQ(strip.width, 48);
    ASSERT_EQ(strip.height, 8);
    // The first and last rows are read at the first and last column of each frame (0 to 15, 16 to
    // 31, 32 to 47), so a shift by a single pixel in either direction shows.
    for (int y : {0, 7}) {
        EXPECT_EQ(strip.At(0, y), kRed);
        EXPECT_EQ(strip.At(15, y), kRed);
        EXPECT_EQ(strip.At(16, y), kGreen) << "frame 1 starts at x = 16";
        EXPECT_EQ(strip.At(31, y), kGreen);
        EXPECT_EQ(strip.At(32, y), kBlue);
        EXPECT_EQ(strip.At(47, y), kBlue);
    }

    // Frames count from 0, so 2 is the last one, blue, and the file holds that frame alone at its
    // own width of 16.
    Call("sprite_save", {Num(copy), Num(2), Str("frame2.png")});
    const SDecoded frame = DecodePNG(SavedFile("frame2.png"));
    ASSERT_EQ(frame.width, 16);
    EXPECT_EQ(frame.At(5, 5), kBlue);
}

TEST_F(SpriteResource, SavingAFrameWithoutBitmapDataWritesNothing)
{
    const double copy = Number("sprite_duplicate", {Num(0)});
    // The duplicate has frames 0 to 2, so 3 is the first past the end and -1 the last before the
    // start. Sprite 0 does have a frame 0, but on a texture page, and that is refused with the
    // same line.
    for (auto [id, frame, file] : {std::tuple{copy, 3.0, "count.png"}, {copy, -1.0, "negative.png"},
                                   {0.0, 0.0, "pages.png"}}) {
        // A new capture for each round keeps the comparison to the single line this call writes,
        // since Text() accumulates.
        ErrorLines lines(dbg_csol);
        Call("sprite_save", {Num(id), Num(frame), Str(file)});
        EXPECT_EQ(lines.Text(), "sprite_save() failed - no bitmap data available\n") << file;
        EXPECT_FALSE(std::filesystem::exists(m_save + file)) << file;
    }
    // This capture lives to the end of the test, so each later comparison lists all lines so far,
    // and an unchanged text means that the call in between wrote nothing.
    ErrorLines lines(dbg_csol);
    Call("sprite_save_strip", {Num(0), Str("pagestrip.png")});
    EXPECT_EQ(lines.Text(), "sprite_save_strip() failed - Missing bitmap data\n");
    EXPECT_FALSE(std::filesystem::exists(m_save + "pagestrip.png"));
    Call("sprite_save_strip", {Num(copy), Num(5)});
    EXPECT_EQ(lines.Text(), "sprite_save_strip() failed - Missing bitmap data\n") << "a name that is no text: nothing";
    // A strip whose size does not fit is refused before anything is made.
    const int huge = TestSprite_Box(40000, 40000, 0, 0, 3);
    // One 40000 x 40000 frame is 1.6 billion pixels, or 6.4 billion bytes at four bytes each,
    // which is already past what a 32-bit size can hold.
    Call("sprite_save_strip", {Num(huge), Str("huge.png")});
    EXPECT_EQ(lines.Text(), "sprite_save_strip() failed - Missing bitmap data\nsprite_save_strip() failed - strip too "
                            "large\n");
    EXPECT_FALSE(std::filesystem::exists(m_save + "huge.png"));
}

TEST_F(SpriteResource, AddAndReplaceChooseTheirLayoutByArgumentCount)
{
    size_t length = 0;
    // The 6 x 4 size differs from both built-in sprites, so a width of 6 below can come only from
    // this file.
    const std::vector<uint32_t> white(6 * 4, 0xFFFFFFFF);
    // The encoder hands over a buffer that the caller releases with MemoryManager::Free, as done
    // after the write.
    uint8_t* png = EncodePNG32((const uint8_t*)white.data(), 6, 4, &length);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // sprite_add opens the file.
    std::ofstream(m_save + "white.png", std::ios::binary).write((const char*)png, (std::streamsize)length);
    MemoryManager::Free(png);

    // In the six-argument layout the last two values are the origin. They differ, 2 and 3, so that
    // swapped offsets would show. Precise has no place here and reads back as 0.
    const double shortForm = Number("sprite_add", {Str("white.png"), Num(1), Num(0), Num(0), Num(2), Num(3)});
    ASSERT_EQ(shortForm, 2.0);
    EXPECT_EQ(Number("sprite_get_precise", {Num(shortForm)}), 0.0);
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(shortForm)}), 2.0);
    EXPECT_EQ(Number("sprite_get_yoffset", {Num(shortForm)}), 3.0);
    EXPECT_EQ(Number("sprite_get_width", {Num(shortForm)}), 6.0);

    // With eight arguments the third is precise and the last two are the origin. Read by the short
    // layout, the same call would take its origin from the fifth and sixth values, 0 and 1,
    // instead of 4 and 1.
    const double longForm =
        Number("sprite_add", {Str("white.png"), Num(1), Num(1), Num(0), Num(0), Num(1), Num(4), Num(1)});
    EXPECT_EQ(Number("sprite_get_precise", {Num(longForm)}), 1.0);
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(longForm)}), 4.0);
    // Fewer arguments than either layout: the missing ones count as 0.
    const double few = Number("sprite_add", {Str("white.png"), Num(1), Num(1)});
    // The 1 in third place was taken as precise, so three arguments are read by the long layout,
    // with an origin of 0 for the values left out.
    EXPECT_EQ(Number("sprite_get_precise", {Num(few)}), 1.0);
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(few)}), 0.0);
    // A file that cannot be loaded gives -1 in place of an id.
    EXPECT_EQ(Number("sprite_add", {Str("missing.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}), -1.0);

    // Replacing works in place: the result is 1 for success, not an id, and shortForm goes on
    // naming the same sprite. That sprite had precise off until now.
    EXPECT_EQ(Number("sprite_replace", {Num(shortForm), Str("white.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}),
              1.0);
    EXPECT_EQ(Number("sprite_get_precise", {Num(shortForm)}), 1.0) << "seven arguments turn precise on";
    // The failures differ in value. Five arguments, or a sprite id that does not exist, give -1,
    // while a valid sprite with a file that cannot be loaded gives 0.
    EXPECT_EQ(Number("sprite_replace", {Num(shortForm), Str("white.png"), Num(1), Num(0), Num(0)}), -1.0);
    EXPECT_EQ(Number("sprite_replace", {Num(50), Str("white.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}), -1.0);
    EXPECT_EQ(Number("sprite_replace", {Num(shortForm), Str("missing.png"), Num(1), Num(0), Num(0), Num(0), Num(0)}),
              0.0);
}

TEST_F(SpriteResource, SurfaceAndScreenRectanglesAreCutToWhatExists)
{
    const int surface = GR_Surface_Create(16, 16, -1);
    // Clear paints the current target, so the surface has to be set before it. The target is reset
    // afterwards because the screen part further down needs the screen as target again.
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
    Graphics::Clear(0xFF00FF00, 1.0f, 0, eClear_Colour);
    ASSERT_TRUE(KZQSL_surface_reset_target());

    // Nine arguments select the registered layout: surface, rectangle, two flags and the origin.
    const auto fromSurface = [&](double s, double x, double y, double w, double h) {
        return Number("sprite_create_from_surface", {Num(s), Num(x), Num(y), Num(w), Num(h), Num(0), Num(0), Num(0),
                                                     Num(0)});
    };
    // Horizontally -2 to 2 is cut to 0 to 2, and vertically 14 to 18 is cut to 14 to 16, which
    // leaves 2 x 2 pixels.
    const double part = fromSurface(surface, -2, 14, 4, 4);
    EXPECT_EQ(Number("sprite_get_number", {Num(part)}), 1.0);
    EXPECT_EQ(Number("sprite_get_width", {Num(part)}), 2.0) << "cut at the surface's left edge";
    EXPECT_EQ(Number("sprite_get_height", {Num(part)}), 2.0) << "and at its bottom";
    // None of these overlap the 16 x 16 surface: the first ends at x = -6, the second begins one
    // past the last column, 15, and the third ends exactly at the top edge, y = 0.
    for (auto [x, y] : {std::pair{-10.0, 0.0}, {16.0, 0.0}, {0.0, -4.0}}) {
        const double empty = fromSurface(surface, x, y, 4, 4);
        EXPECT_EQ(Number("sprite_exists", {Num(empty)}), 1.0) << "the new sprite stays";
        EXPECT_EQ(Number("sprite_get_number", {Num(empty)}), 0.0) << x << ", " << y;
    }
    // A surface id that does not exist ends the same way: the count is 0 and not -1, so a sprite
    // was made and it has no frames.
    EXPECT_EQ(Number("sprite_get_number", {Num(fromSurface(surface + 1, 0, 0, 4, 4))}), 0.0);
    // The registered layout keeps the surface's alpha and is not preloaded; eleven arguments
    // take precise, transparent, smooth, preload and the origin.
    EXPECT_EQ(Number("sprite_get_preload", {Num(part)}), 0.0);
    const double longer = Number("sprite_create_from_surface", {Num(surface), Num(0), Num(0), Num(4), Num(4), Num(0),
                                                                Num(0), Num(0), Num(1), Num(3), Num(2)});
    EXPECT_EQ(Number("sprite_get_precise", {Num(longer)}), 0.0);
    EXPECT_EQ(Number("sprite_get_preload", {Num(longer)}), 1.0);
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(longer)}), 3.0);

    // With the target reset this paints the screen, giving the calls below something defined to
    // read.
    Graphics::Clear(0xFF00FF00, 1.0f, 0, eClear_Colour);
    const auto fromScreen = [&](double x, double y) {
        return Number("sprite_create_from_screen", {Num(x), Num(y), Num(4), Num(4), Num(0), Num(0), Num(0), Num(0)});
    };
    // The four columns from -1 to 3 lose the one left of the room, so 3 remain.
    EXPECT_EQ(Number("sprite_get_width", {Num(fromScreen(-1, 0))}), 3.0);
    EXPECT_EQ(Number("sprite_get_number", {Num(fromScreen(-8, 0))}), 0.0) << "wholly left of the room";
    EXPECT_EQ(Number("sprite_get_number", {Num(fromScreen(0, -8))}), 0.0) << "wholly above it";
    GR_Surface_Free(surface, true);
}

TEST_F(SpriteResource, FramesAreAddedOnlyToSpritesHoldingTheirBitmaps)
{
    // Nothing is drawn on this surface, as the test looks at frame counts and sizes and not at
    // pixels.
    const int surface = GR_Surface_Create(16, 16, -1);
    const auto addFromSurface = [&](double id) {
        Call("sprite_add_from_surface", {Num(id), Num(surface), Num(0), Num(0), Num(4), Num(4), Num(0), Num(0)});
    };
    {
        // The block limits the capture to the three refusals, all aimed at sprites whose frames
        // lie on texture pages.
        KZErrorCapture errors;
        addFromSurface(0);
        EXPECT_EQ(LastError(errors), "sprite_add_from_surface() requires the destination sprite to have been "
                                    "duplicated");
        EXPECT_EQ(Number("sprite_get_number", {Num(0)}), 3.0) << "its frames are kept";
        Call("sprite_merge", {Num(0), Num(1)});
        EXPECT_EQ(LastError(errors), "sprite_merge() requires the destination sprite to have been duplicated");
        Call("sprite_add_from_screen", {Num(1), Num(0), Num(0), Num(4), Num(4), Num(0), Num(0)});
        EXPECT_EQ(LastError(errors), "sprite_add_from_screen() requires the destination sprite to have been "
                                    "duplicated");
    }
    const double copy = Number("sprite_duplicate", {Num(0)});
    // The duplicate holds its own bitmaps, so the same call that was refused for sprite 0 now adds
    // a fourth frame. The 4 x 4 piece takes the sprite's size and does not change it.
    addFromSurface(copy);
    EXPECT_EQ(Number("sprite_get_number", {Num(copy)}), 4.0);
    EXPECT_EQ(Number("sprite_get_width", {Num(copy)}), 16.0) << "stretched to the sprite";
    Call("sprite_add_from_screen", {Num(copy), Num(-10), Num(0), Num(4), Num(4), Num(0), Num(0)});
    EXPECT_EQ(Number("sprite_get_number", {Num(copy)}), 4.0) << "an empty rectangle adds nothing";
    // Source and destination are the same sprite, so the frame count must be fixed before
    // appending: four frames plus those four make 8, and the frames just added are not copied
    // again.
    Call("sprite_merge", {Num(copy), Num(copy)});
    EXPECT_EQ(Number("sprite_get_number", {Num(copy)}), 8.0);
    GR_Surface_Free(surface, true);
}

TEST_F(SpriteResource, VectorAndSkeletonSpritesAreRefused)
{
    const int vector = SpriteOfKind(SPRITE_KIND_VECTOR);
    const int skeleton = SpriteOfKind(SPRITE_KIND_SKELETON);
    KZErrorCapture errors;
    KZRValue r = Call("sprite_duplicate", {Num(skeleton)});
    EXPECT_EQ(LastError(errors), "sprite_duplicate: not supported for skeleton based sprites");
    // The mask strips any flag bits kept beside the kind, leaving the bare type to compare.
    EXPECT_EQ(r.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED) << "not -1";
    // Both sprites are of a refused kind here, and the message names the destination, so that one
    // is checked first.
    Call("sprite_assign", {Num(vector), Num(skeleton)});
    EXPECT_EQ(LastError(errors), "sprite_assign: not supported for vector sprites - destination sprite is a vector "
                                "sprite");
    // Sprite 0 would also be refused for not being duplicated, as the previous test shows. Getting
    // the skeleton message instead means the kinds are checked before that.
    Call("sprite_merge", {Num(0), Num(skeleton)});
    EXPECT_EQ(LastError(errors), "sprite_merge: not supported for skeleton based sprites - source sprite is a "
                                "skeleton sprite");
    Call("sprite_assign", {Num(0), Num(99)});
    EXPECT_EQ(LastError(errors), "Cannot assign to or from non-existing sprite");

    // The capture still holds the errors from above, so the checks below compare against this
    // count and not against zero.
    const int count = errors.Count();
    // Starting from off makes the later check of the field meaningful: a refused call must leave
    // it false.
    Sprite_Data(vector)->m_precise = false;
    Call("sprite_set_precise", {Num(vector), Num(1)});
    EXPECT_EQ(errors.Count(), count + 1);
    EXPECT_EQ(LastError(errors), "sprite_set_precise: can't set precise collision on vector sprite with no collision "
                                "masks generated");
    EXPECT_FALSE(Sprite_Data(vector)->m_precise);
    Call("sprite_set_precise", {Num(vector), Num(0)});
    EXPECT_EQ(errors.Count(), count + 1) << "switching precise off is allowed";
    // The kind is refused through the error channel, before the missing bitmap could produce the
    // console line that sprite_save writes for page-drawn sprites.
    Call("sprite_save", {Num(vector), Num(0), Str("vector.png")});
    EXPECT_EQ(LastError(errors), "sprite_save: not supported for vector sprites");
}

TEST_F(SpriteResource, SettersChangeTheSpriteAndAssignKeepsTheDestinationName)
{
    Call("sprite_set_offset", {Num(0), Num(5), Num(-2)});
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(0)}), 5.0);
    EXPECT_EQ(Number("sprite_get_yoffset", {Num(0)}), -2.0);
    // Outside manual mode the box keeps following the image, so the right side stays at 15, the
    // last column of a 16 pixel frame.
    Call("sprite_set_bbox", {Num(0), Num(1), Num(1), Num(3), Num(3)});
    EXPECT_EQ(Number("sprite_get_bbox_right", {Num(0)}), 15.0) << "not in manual mode";
    Call("sprite_set_bbox_mode", {Num(0), Num(2)});
    // In mode 2 the same function takes effect. The order is left, top, right, bottom, and the
    // four values differ so that a mix-up would show.
    Call("sprite_set_bbox", {Num(0), Num(1), Num(2), Num(3), Num(4)});
    EXPECT_EQ(Number("sprite_get_bbox_mode", {Num(0)}), 2.0);
    EXPECT_EQ(Number("sprite_get_bbox_left", {Num(0)}), 1.0);
    EXPECT_EQ(Number("sprite_get_bbox_bottom", {Num(0)}), 4.0);
    // Id 9 does not exist; the setter must simply return.
    Call("sprite_set_offset", {Num(9), Num(5), Num(5)});

    // The destination comes first: sprite 1 takes over the three frames of sprite 0 but goes on
    // being called "one".
    Call("sprite_assign", {Num(1), Num(0)});
    EXPECT_EQ(Number("sprite_get_number", {Num(1)}), 3.0);
    EXPECT_EQ(Text("sprite_get_name", {Num(1)}), "one");
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("sprite_add_sprite", {Num(0)}), -1.0);
    EXPECT_EQ(Number("sprite_replace_sprite", {Num(0), Num(1)}), -1.0);
    EXPECT_EQ(lines.Text(), "unsupported function\nunsupported function\n");
}

TEST_F(SpriteResource, AURLGivesItsSpriteAtOnce)
{
    // The id comes back before any data has arrived, so the sprite exists with no frames yet. The
    // loopback address keeps the test off the network.
    const double id = Number("sprite_add", {Str("http://127.0.0.1:9/a.png"), Num(1), Num(0), Num(0), Num(0), Num(0)});
    EXPECT_EQ(id, 2.0);
    EXPECT_EQ(Number("sprite_get_number", {Num(id)}), 0.0) << "filled when the download completes";
    // Replacing from a URL answers 0, the same value as a file that fails to load, so a script
    // cannot tell a started download from a failure by this result.
    EXPECT_EQ(Number("sprite_replace", {Num(1), Str("https://127.0.0.1:9/b.png"), Num(1), Num(0), Num(0), Num(0),
                                        Num(0)}),
              0.0);
}

// Sprite "tri" on obj_a and "one" on obj_b; the room holds two obj_a and one obj_b.
class SpriteInstances : public ResourceGame {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // ResourceGame::Load gets one text, so the objects and rooms are joined to the sprite
        // fragment with a leading comma. The order of the instances matters to the test below,
        // which picks them by position.
        Load(kSprites + R"(, "objects": [{"name": "obj_a", "sprite": 0}, {"name": "obj_b", "sprite": 1}],
            "rooms": [{"name": "room0", "width": 64, "height": 64, "instances": [
                {"x": 0, "y": 0, "object": 0}, {"x": 10, "y": 0, "object": 0}, {"x": 20, "y": 0, "object": 1}]}])");
        Begin();
    }
};

TEST_F(SpriteInstances, ChangesMarkTheInstancesShowingTheSpriteActiveOrNot)
{
    ASSERT_NE(Run_Room, nullptr);
    std::vector<CInstance*> all;
    // The pointers are gathered before the lists are changed, since moving an instance to the
    // other list relinks the i_next that this loop follows.
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        all.push_back(inst);
    ASSERT_EQ(all.size(), 3u);
    // The second obj_a instance is deactivated.
    Run_Room->m_Active.Remove(all[1]);
    // Deactivation is imitated by hand and has two parts, the list the instance is in and its
    // flag, which have to agree.
    Run_Room->m_Deactive.Append(all[1]);
    all[1]->i_deactivated = true;

    for (const char* change : {"sprite_set_offset", "sprite_set_bbox_mode", "sprite_set_bbox", "sprite_set_precise"}) {
        // The flags are cleared for each setter, otherwise the mark left by the previous one would
        // satisfy the checks.
        for (CInstance* inst : all)
            inst->i_bboxdirty = false;
        // One argument list serves all four setters. Each reads the leading values it needs: the
        // offset takes (1, 1), the mode and precise take 1, and the box takes all of them.
        Call(change, {Num(0), Num(1), Num(1), Num(2), Num(2)});
        EXPECT_TRUE(all[0]->i_bboxdirty) << change;
        EXPECT_TRUE(all[1]->i_bboxdirty) << change << ": deactivated instances too";
        EXPECT_FALSE(all[2]->i_bboxdirty) << change << ": another sprite";
    }
    all[0]->i_bboxdirty = false;
    Call("sprite_set_offset", {Num(5), Num(1), Num(1)});
    Call("sprite_collision_mask", {Num(0), Num(1), Num(1), Num(0), Num(0), Num(3), Num(3), Num(1), Num(0)});
    EXPECT_FALSE(all[0]->i_bboxdirty) << "a missing sprite and the mask rebuild mark nothing";
    EXPECT_EQ(Number("sprite_get_bbox_mode", {Num(0)}), 1.0);
}

} // namespace
