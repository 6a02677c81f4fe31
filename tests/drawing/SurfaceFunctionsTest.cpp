// The surface functions in the draw event of a builder game: their registration after the tile
// group, resizing and its refusals, surfaces lost in a graphics reset, the target stack, pixels
// read back (clipped to the surface), PNG files with their alpha, copies clipped to the source,
// and drawing one surface into another.
#include "TileSurfaceGame.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "drawing/functions/SurfaceFunctions.h"
#include "gameloop/Run.h"
#include "platform/LoadSave.h"
#include "render/ImageCodec.h"
#include "render/Primitives.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "support/TestSaveArea.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::HasSubstr;

// One instance of an object with a draw event in a 64 x 64 room.
const std::string kDrawGame = R"({"header": {"projectName": "Surfaces"}, "objects": [)" +
                              LoggingObject("obj", {{"draw", 0}}) + R"(],
    "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
               "instances": [{"x": 0, "y": 0, "object": 0}]}]})";

// Words as surface_getpixel_ext gives them: alpha in the top byte, then blue, green and red, so
// opaque red is 0xFF0000FF. The colours passed to Cleared have the same order without the alpha.
const uint32_t kRedWord = 0xFF0000FF, kGreenWord = 0xFF00FF00;

// Runs a game with one drawing instance and lets a test put its own code into the draw event.
// Tests make surfaces with Cleared, act on them through the script functions and read the result
// back with PixelWord.
class SurfaceFunctions : public TileSurfaceGame {
protected:
    void SetUp() override
    {
        TileSurfaceGame::SetUp();
        Start(kDrawGame);
    }
    void TearDown() override
    {
        // The hook refers to the body of one InDrawEvent call, so it must not stay set beyond the
        // test.
        g_RoomsHook = nullptr;
        // One test switches this global on through shader_enable_corner_id, and later tests must
        // not inherit it.
        g_MarkVerts = false;
        TileSurfaceGame::TearDown();
    }
    // Runs one frame with body called in the instance's draw event.
    void InDrawEvent(const std::function<void()>& body)
    {
        // The lambda holds body by reference. That works because the frame runs before this method
        // returns and the hook is removed right after it.
        g_RoomsHook = [&](CInstance*, int type, int sub) {
            if (type == 8 && sub == 0)
                body();
        };
        DrawFrames(1);
        g_RoomsHook = nullptr;
    }
    // A new surface of that size cleared to the script colour and alpha.
    static int Cleared(int width, int height, uint32_t colour, double alpha)
    {
        const int id = (int)Number("surface_create", {width, height});
        // The clear acts on the current target, so the surface is made the target first. The reset
        // below balances the stack, which allows calls inside a draw event that has its own
        // target.
        EXPECT_EQ(Number("surface_set_target", {id}), 1);
        GR_Draw_Clear_Alpha(colour, (float)alpha); // what draw_clear_alpha does
        EXPECT_EQ(Number("surface_reset_target"), 1);
        return id;
    }
    // A double holds every 32-bit word exactly, so comparing the result with a hexadecimal
    // constant needs no tolerance.
    static double PixelWord(int id, int x, int y) { return Number("surface_getpixel_ext", {id, x, y}); }
};

// The RGBA pixels and size of a PNG file of the save area; empty when there is none.
std::vector<uint8_t> SavedPNG(const char* name, int& width, int& height)
{
    // Set first, so a missing file leaves a size of 0 x 0 and not the size of the file read
    // before.
    width = height = 0;
    int length = 0;
    char* file = LoadSave::ReadSaveFile(name, &length);
    if (!file)
        return {};
    const uint8_t* pixels = ReadPNGFile((const uint8_t*)file, (size_t)length, &width, &height, false);
    std::vector<uint8_t> out;
    // The pixels are copied out before FreePNGFile is called, and the file's bytes are freed last,
    // by this function, because ReadSaveFile hands over the buffer.
    if (pixels)
        out.assign(pixels, pixels + (size_t)width * height * 4);
    FreePNGFile();
    MemoryManager::Free(file);
    return out;
}

TEST_F(SurfaceFunctions, TheGroupFollowsTheTilesInTableOrder)
{
    // The first and last rows belong to the neighbouring groups. They pin down where the surface
    // names begin and end, so a name added at either edge is noticed too.
    ExpectRegistered({
        {"tile_layer_depth", 2, false},          {"surface_create", 2, true},
        {"surface_create_special", 3, true},     {"surface_create_ext", 3, true},
        {"surface_resize", 3, true},             {"surface_free", 1, true},
        {"surface_exists", 1, true},             {"surface_get_width", 1, true},
        {"surface_get_height", 1, true},         {"surface_get_texture", 1, true},
        {"surface_set_target", 1, true},         {"surface_set_target_ext", 2, true},
        {"surface_reset_target", 0, true},       {"draw_surface", 3, true},
        {"draw_surface_ext", 8, true},           {"draw_surface_stretched", 5, true},
        {"draw_surface_stretched_ext", 7, true}, {"draw_surface_part", 7, true},
        {"draw_surface_part_ext", 11, true},     {"draw_surface_general", 15, true},
        {"draw_surface_tiled", 3, true},         {"draw_surface_tiled_ext", 7, true},
        {"surface_getpixel_ext", 3, true},       {"surface_getpixel", 3, true},
        {"surface_save", 2, true},               {"surface_save_part", 6, true},
        {"surface_copy", 4, true},               {"surface_copy_part", 8, true},
        {"skeleton_animation_set", 1, true}, // the skeleton group follows: 27 surface names
    });
}

TEST_F(SurfaceFunctions, ResizeRefusesBadSizesAndMissingSurfaces)
{
    const int id = (int)Number("surface_create", {8, 8});
    KZErrorCapture errors;
    struct SCase {
        int width, height;
    };
    // Each case has one bad side and one good one, so both width and height must be checked. 8193
    // is refused in either place.
    for (const SCase& c : std::vector<SCase>{{16, 0}, {8193, 8}, {8, 8193}, {-1, 8}}) {
        errors.Clear();
        KZRValue result = Invoke("surface_resize", {id, c.width, c.height});
        // A refused resize leaves the result undefined, while one that is done returns 1, as the
        // call further down shows.
        EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << c.width << "x" << c.height;
        EXPECT_THAT(errors.Text(), HasSubstr("Invalid surface dimensions")) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Number("surface_get_width", {id}), 8) << "unchanged";

    errors.Clear();
    // Only one surface was made here, so id + 1 names none. The size 8 x 8 is valid, which leaves
    // the missing surface as the only reason to refuse.
    KZRValue missing = Invoke("surface_resize", {id + 1, 8, 8});
    EXPECT_EQ(RV_Kind(&missing), KIND_UNDEFINED);
    EXPECT_THAT(errors.Text(), HasSubstr("Surface does not exist"));

    EXPECT_EQ(Number("surface_resize", {id, 16, 4}), 1);
    EXPECT_EQ(Number("surface_get_width", {id}), 16);
    EXPECT_EQ(Number("surface_get_height", {id}), 4);
    EXPECT_EQ(Number("surface_exists", {id}), 1) << "the same id";
}

TEST_F(SurfaceFunctions, SizesTheGraphicsCannotDrawIntoAreRefused)
{
    // The limit is asked from the graphics, as it depends on the machine, and the sizes below are
    // built around it.
    const int largest = Graphics::GetMaxTargetSize();
    ASSERT_GT(largest, 0);
    DrawFrames(1);
    const double windowX = Number("window_get_x"), windowWidth = Number("window_get_width");
    const double windowHeight = Number("window_get_height");
    // NAN needs its own case: every ordered comparison with it is false, so a test such as size >
    // largest alone would let it through. 1e9 fits in an int but is far beyond any target.
    const double bad[] = {0.0, -1.0, largest + 1.0, 1e9, NAN};
    struct SCall {
        const char* name;
        // Builds the argument list from a width and a height, since window_set_rectangle takes a
        // position before them.
        std::function<SArgs(double, double)> args;
        bool returnsId;
    } calls[] = {
        {"surface_create", [](double w, double h) { return SArgs{w, h}; }, true},
        {"surface_create_special", [](double w, double h) { return SArgs{w, h, 0}; }, true},
        {"window_set_size", [](double w, double h) { return SArgs{w, h}; }, false},
        {"window_set_rectangle", [](double w, double h) { return SArgs{3, 4, w, h}; }, false},
    };
    KZErrorCapture errors;
    for (const SCall& call : calls) {
        for (double size : bad) {
            // Every bad size is tried once as the width and once as the height, with a valid 8 on
            // the other side.
            for (const SArgs& args : {call.args(size, 8), call.args(8, size)}) {
                SCOPED_TRACE(std::string(call.name) + " " + TextOf(args[0]) + " " + TextOf(args[1]));
                errors.Clear();
                KZRValue result = Invoke(call.name, args);
                // Only the creating functions have an id to return, and -1 stands for none. For
                // the window functions the error is the whole answer.
                if (call.returnsId) {
                    EXPECT_EQ(Real(result), -1.0);
                }
                EXPECT_EQ(errors.Count(), 1);
                EXPECT_THAT(errors.Text(), HasSubstr(std::string(call.name) + ": a size of "));
            }
        }
    }
    // Nothing reached the graphics: the next frame runs with the window as it was.
    DrawFrames(1);
    // The refused window_set_rectangle calls also carried the position 3, 4, so the position is
    // compared as well as the size.
    EXPECT_EQ(Number("window_get_x"), windowX);
    EXPECT_EQ(Number("window_get_width"), windowWidth);
    EXPECT_EQ(Number("window_get_height"), windowHeight);

    // The largest side itself is taken.
    errors.Clear();
    // The limit is inclusive. A height of 1 tests the longest side without asking for a huge
    // surface.
    const double id = Number("surface_create", {largest, 1});
    EXPECT_GE(id, 0.0);
    EXPECT_EQ(Number("surface_get_width", {id}), largest);
    EXPECT_EQ(errors.Count(), 0);
    Invoke("surface_free", {id});
}

TEST_F(SurfaceFunctions, ACopyFromTheEndsOfTheIntRangeLandsOutsideAndDrawsNothing)
{
    InDrawEvent([&] {
        const int source = Cleared(8, 8, 0x00FF00, 1.0);
        const int target = Cleared(16, 16, 0x0000FF, 1.0);
        // Destination corners at the ends of the int range, and a source rectangle starting
        // before the source (x + (r.x - sx) and x + width are computed in 64 bits).
        const int least = -2147483647 - 1, most = 2147483647;
        Invoke("surface_copy_part", {target, least, 0, source, 0, 0, 8, 8});
        // Clipping the source start from -4 to 0 moves the corner by 4, to least + 4, and the huge
        // width shrinks to the 8 pixels there are. The copy still lies far to the left.
        Invoke("surface_copy_part", {target, least, least, source, -4, -4, most, most});
        // Here the far edge is the problem: most + 8 does not fit in an int, and a wrapped sum
        // would turn negative.
        Invoke("surface_copy_part", {target, most, 0, source, 0, 0, 8, 8});
        // The corner becomes (most - 2) + (0 - -4) = most + 2, past the range. Wrapped to 32 bits
        // it would be a large negative number.
        Invoke("surface_copy_part", {target, most - 2, most - 2, source, -4, -4, 12, 12});
        Invoke("surface_copy_part", {target, 0, least + 2, source, 0, -6, 8, 8});
        for (int x : {0, 7, 15})
            EXPECT_EQ(PixelWord(target, x, x), kRedWord) << x;
        // The same sums that stay inside the range still land where they belong.
        Invoke("surface_copy_part", {target, -4, -4, source, -4, -4, 12, 12});
        // The corner is -4 + (0 - -4) = 0, so the 8 x 8 source covers 0 to 7 and pixel 8 keeps the
        // target's red.
        EXPECT_EQ(PixelWord(target, 0, 0), kGreenWord);
        EXPECT_EQ(PixelWord(target, 7, 7), kGreenWord);
        EXPECT_EQ(PixelWord(target, 8, 8), kRedWord);
    });
}

TEST_F(SurfaceFunctions, ResizingTheApplicationSurfaceWaitsForTheNextFrame)
{
    DrawFrames(1); // the application surface is made by the first frame
    // Cleared first, so that the flag seen below can only come from this resize.
    g_NewApplicationSize = false;
    EXPECT_EQ(Number("surface_resize", {g_ApplicationSurface, 32, 16}), 1);
    EXPECT_TRUE(g_NewApplicationSize);
    EXPECT_EQ(g_NewApplicationWidth, 32);
    EXPECT_EQ(g_NewApplicationHeight, 16);
    // The call has returned 1, yet the surface keeps its old width: the new size is only noted in
    // the globals.
    EXPECT_EQ(Number("surface_get_width", {g_ApplicationSurface}), kHeadlessWidth);
    // Withdraws the request, so that no later frame carries out the resize.
    g_NewApplicationSize = false;
}

TEST_F(SurfaceFunctions, AGraphicsResetLosesEverySurface)
{
    const int a = (int)Number("surface_create", {8, 8}), b = (int)Number("surface_create", {4, 4});
    ASSERT_EQ(Number("surface_exists", {a}), 1);
    GR_D3D_Reset(); // what display_set_size does after asking the platform
    EXPECT_EQ(Number("surface_exists", {a}), 0);
    EXPECT_EQ(Number("surface_exists", {b}), 0);
    EXPECT_EQ(Number("surface_get_width", {a}), -1);
    const int c = (int)Number("surface_create", {8, 8});
    // With both surfaces gone their ids could be reused, but then an id kept by a script from
    // before the reset would name a different surface.
    EXPECT_GT(c, b) << "ids are not given out again";
}

TEST_F(SurfaceFunctions, TheTargetStackAnswersWhetherItMoved)
{
    const int id = (int)Number("surface_create", {8, 8});
    InDrawEvent([id] {
        // No surface has this id, so nothing is pushed and no reset is owed for it. The same goes
        // for the next call, where the surface is valid and only the index is wrong.
        EXPECT_EQ(Number("surface_set_target", {12345}), 0);
        EXPECT_EQ(Number("surface_set_target_ext", {4, id}), 0) << "index 0 to 3 only";
        // Called directly, not through the function table, and the script's reset then takes back
        // what it pushed: both work on one stack.
        EXPECT_TRUE(KZQSL_surface_set_target(id));
        EXPECT_EQ(Number("surface_reset_target"), 1);
    });
    EXPECT_EQ(Number("surface_reset_target"), 0) << "outside a frame nothing is left to reset";

    KZRValue texture = Invoke("surface_get_texture", {id});
    EXPECT_EQ(RV_Kind(&texture), KIND_PTR);
    // The pointer result carries the texture's number, so it is compared as an integer. For a
    // freed surface that number is -1.
    EXPECT_EQ((intptr_t)texture.ptr, GR_Surface_Get_Texture(id));
    Invoke("surface_free", {id});
    EXPECT_EQ(Number("surface_exists", {id}), 0);
    KZRValue none = Invoke("surface_get_texture", {id});
    EXPECT_EQ((intptr_t)none.ptr, -1);

    Invoke("shader_enable_corner_id", {1});
    EXPECT_TRUE(g_MarkVerts);
    KZErrorCapture errors;
    EXPECT_EQ(Number("surface_create_ext", {8, 8, 0}), -1);
    EXPECT_THAT(errors.Text(), HasSubstr("surface_create_ext() not supported"));
}

TEST_F(SurfaceFunctions, PixelsReadBackClippedToTheSurface)
{
    InDrawEvent([&] {
        const int id = Cleared(8, 8, 0x0000FF, 0.5);
        // Half of 255 is 127.5 and reads back as 127, which is 0x7F in the top byte. The red in
        // the low byte stays at full strength.
        EXPECT_EQ(PixelWord(id, 1, 1), 0x7F0000FF) << "half-transparent red";
        EXPECT_EQ(PixelWord(id, 7, 7), 0x7F0000FF);
        EXPECT_EQ(Number("surface_getpixel", {id, 1, 1}), 0xFF) << "without the alpha byte";
        EXPECT_EQ(PixelWord(id, 8, 0), 0) << "outside";
        EXPECT_EQ(PixelWord(id, -1, 0), 0);
        EXPECT_EQ(PixelWord(id, 0, 1000000), 0);
        KZErrorCapture errors;
        KZRValue missing = Invoke("surface_getpixel_ext", {id + 100, 0, 0});
        // Both functions report the missing surface, but surface_getpixel_ext leaves its result
        // undefined while surface_getpixel answers 0. Two calls make the count of 2 below.
        EXPECT_EQ(RV_Kind(&missing), KIND_UNDEFINED);
        EXPECT_EQ(Number("surface_getpixel", {id + 100, 0, 0}), 0);
        EXPECT_THAT(errors.Text(), HasSubstr("Trying to use non-existing surface."));
        EXPECT_EQ(errors.Count(), 2);
    });
}

TEST_F(SurfaceFunctions, SavedFilesKeepTheAlphaAndClipToTheSurface)
{
    // Chosen before the frame, because the draw event writes the files and SavedPNG reads them
    // back afterwards.
    UseTestSaveArea("SurfaceSave");
    InDrawEvent([&] {
        const int id = Cleared(8, 8, 0x00FF00, 0.5);
        Invoke("surface_save", {id, "half_green.png"});
        // Columns -2 to 3 and rows 6 to 9 are asked for. Inside the 8 x 8 surface lie columns 0 to
        // 3 and rows 6 and 7, so the file is 4 x 2.
        Invoke("surface_save_part", {id, "part.png", -2, 6, 6, 4});
        // Column 8 is one past the last, so nothing is left after clipping and no file may be
        // written.
        Invoke("surface_save_part", {id, "empty.png", 8, 0, 4, 4});
    });
    int width, height;
    const std::vector<uint8_t> whole = SavedPNG("half_green.png", width, height);
    ASSERT_EQ(whole.size(), 8u * 8u * 4u);
    EXPECT_EQ(width, 8);
    // The green stays 255 beside an alpha of 127: the file holds the colour as it was cleared, not
    // multiplied by the alpha.
    EXPECT_EQ((RGBA{whole[0], whole[1], whole[2], whole[3]}), (RGBA{0, 255, 0, 127}));
    EXPECT_EQ(whole[whole.size() - 1], 127);

    const std::vector<uint8_t> part = SavedPNG("part.png", width, height);
    EXPECT_EQ(width, 4) << "columns -2 and -1 are outside";
    EXPECT_EQ(height, 2) << "rows 8 and 9 are outside";
    EXPECT_FALSE(LoadSave::SaveFileExists("empty.png"));
}

TEST_F(SurfaceFunctions, CopiesTakeTheSourceRectangleClippedToTheSource)
{
    InDrawEvent([&] {
        const int source = Cleared(8, 8, 0x00FF00, 1.0);
        const int whole = Cleared(16, 16, 0x0000FF, 1.0);
        Invoke("surface_copy", {whole, 4, 4, source});
        // The 8 x 8 source put at (4, 4) covers 4 to 11. Each corner is checked with the pixel
        // just inside and the one just outside.
        EXPECT_EQ(PixelWord(whole, 3, 3), kRedWord);
        EXPECT_EQ(PixelWord(whole, 4, 4), kGreenWord);
        EXPECT_EQ(PixelWord(whole, 11, 11), kGreenWord);
        EXPECT_EQ(PixelWord(whole, 12, 12), kRedWord);

        // Source (-2, -2) 6 x 6: its (0, 0) 4 x 4 part lands at (4 + 2, 4 + 2).
        const int part = Cleared(16, 16, 0x0000FF, 1.0);
        Invoke("surface_copy_part", {part, 4, 4, source, -2, -2, 6, 6});
        EXPECT_EQ(PixelWord(part, 5, 5), kRedWord);
        EXPECT_EQ(PixelWord(part, 6, 6), kGreenWord);
        EXPECT_EQ(PixelWord(part, 9, 9), kGreenWord);
        EXPECT_EQ(PixelWord(part, 10, 10), kRedWord);
        // Starts at column 8, one past the source's last, and the next call has a width of 0. If
        // either copied anything, pixel (0, 0) would turn green.
        Invoke("surface_copy_part", {part, 0, 0, source, 8, 0, 4, 4});
        Invoke("surface_copy_part", {part, 0, 0, source, 0, 0, 0, 4});
        EXPECT_EQ(PixelWord(part, 0, 0), kRedWord) << "empty rectangles copy nothing";

        KZErrorCapture errors;
        Invoke("surface_copy", {part, 0, 0, source + 100});
        EXPECT_THAT(errors.Text(), HasSubstr("Trying to use non-existing surface."));
    });
}

TEST_F(SurfaceFunctions, SurfacesDrawIntoTheCurrentTarget)
{
    InDrawEvent([&] {
        const int source = Cleared(4, 4, 0x00FF00, 1.0);
        const int target = Cleared(16, 16, 0x0000FF, 1.0);
        // Inside the lambda a failed ASSERT leaves only the lambda, so the frame itself still runs
        // to its end.
        ASSERT_EQ(Number("surface_set_target", {target}), 1);
        // The 4 x 4 source at (1, 1) covers 1 to 4. The pixel checks below look at both sides of
        // its edges.
        Invoke("draw_surface", {source, 1, 1});
        Invoke("draw_surface_stretched", {source, 8, 0, 8, 8});
        // A 2 x 2 part scaled by 2 covers columns 0 to 3 and rows 12 to 15, so (3, 15) is its last
        // pixel and (4, 15) lies beside it.
        Invoke("draw_surface_part_ext", {source, 0, 0, 2, 2, 0, 12, 2, 2, 0xFFFFFF, 1});
        KZErrorCapture errors;
        Invoke("draw_surface_part", {source + 100, 0, 0, 2, 2, 0, 0});
        // The capture is not cleared between these two calls, so the counts add up: 1 after the
        // first, 2 after the second.
        EXPECT_EQ(errors.Count(), 1) << "reported once";
        Invoke("draw_surface", {source + 100, 0, 0});
        EXPECT_EQ(errors.Count(), 2);
        EXPECT_THAT(errors.Text(), HasSubstr("Trying to use non-existing surface."));
        // The target pushed above is taken back before the pixels are read and before the draw
        // event ends.
        ASSERT_EQ(Number("surface_reset_target"), 1);

        EXPECT_EQ(PixelWord(target, 0, 0), kRedWord);
        EXPECT_EQ(PixelWord(target, 1, 1), kGreenWord);
        EXPECT_EQ(PixelWord(target, 4, 4), kGreenWord);
        EXPECT_EQ(PixelWord(target, 5, 5), kRedWord);
        EXPECT_EQ(PixelWord(target, 15, 7), kGreenWord) << "stretched to 8 x 8";
        EXPECT_EQ(PixelWord(target, 15, 8), kRedWord);
        EXPECT_EQ(PixelWord(target, 3, 15), kGreenWord) << "2 x 2 scaled by 2";
        EXPECT_EQ(PixelWord(target, 4, 15), kRedWord);
    });
}

} // namespace
