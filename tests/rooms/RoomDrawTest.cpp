// Room drawing of builder games: the order of the draw events over views, the region two views
// give the window, the frame's end on an unbalanced surface stack, the application surface
// copied into a wider window with its aspect kept, the options' draw colour drawn opaque, and
// the layers' pixels on the application surface (deepest first, a layer's walk ending at a
// deactivated instance, a colour fill with alpha, two views on one surface, layers and
// instances far from depth 0, the room drawn straight into the window where the surface's copy
// would be 1:1 and unseen).
#include "RoomDrawPixels.h"

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"
#include "core/KZRValue.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/Object.h"
#include "rooms/AppSurfaceDirect.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomView.h"
#include "support/BuilderImages.h"
#include "support/RenderCore.h"
#include "support/SurfacePixels.h"

#include <array>
#include <functional>
#include <iterator>
#include <string>

namespace {

// The draw events an object handles, all logged.
const std::string kDrawer = LoggingObject("obj", {{"draw", 0},
                                                  {"draw", 64},
                                                  {"draw", 72},
                                                  {"draw", 73},
                                                  {"draw", 74},
                                                  {"draw", 75},
                                                  {"draw", 76},
                                                  {"draw", 77}});

// One instance of the drawer in a room with views on; views as given.
std::string ViewsGame(const std::string& views)
{
    return R"({"header": {"projectName": "Draw"}, "objects": [)" + kDrawer + R"(],
        "rooms": [{"name": "r", "enableViews": true, "views": [)" +
           views + R"(], "instances": [{"x": 10, "y": 10, "object": 0}]}]})";
}

// The logged draw sub-events, e.g. "76 72 0".
std::string DrawSubs(const std::string& log)
{
    std::string out;
    for (size_t at = log.find("event8."); at != std::string::npos; at = log.find("event8.", at + 1)) {
        const size_t end = log.find(' ', at);
        out += (out.empty() ? "" : " ") + log.substr(at + 7, end - at - 7);
    }
    return out;
}

using RoomDrawEvents = LayerGame;

TEST_F(RoomDrawEvents, EveryVisibleViewRunsBeginDrawAndEndBetweenPreAndPostDraw)
{
    Load(ViewsGame(R"({"visible": true, "portWidth": 320}, {"visible": true, "portX": 320, "portWidth": 320})"));
    Begin();
    RoomsLog_Take();
    Frames(1);
    EXPECT_EQ(DrawSubs(RoomsLog_Take()), "76 72 0 73 72 0 73 77 74 64 75");
}

TEST_F(RoomDrawEvents, TheRegionOfTwoViewsIsTheWindowsRegion)
{
    // Two 320 x 240 ports side by side in a 640 x 720 room; the window was made the room's size.
    Load(R"({"header": {"projectName": "Region"}, "rooms": [{"name": "r", "width": 640, "height": 720,
        "enableViews": true, "views": [{"visible": true, "portWidth": 320, "portHeight": 240},
                                       {"visible": true, "portX": 320, "portWidth": 320, "portHeight": 240}]}]})");
    GR_D3D_Set_Region(640, 720);
    wind_regionwidth = 640;
    wind_regionheight = 720;
    Begin();
    int w = 0, h = 0;
    GR_D3D_Get_Region(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(GR_Window_Get_Region_Width(), 640);
    EXPECT_EQ(GR_Window_Get_Region_Height(), 240);
}

TEST_F(RoomDrawEvents, ViewsOnWithNoneVisibleDrawNothingOfTheRoom)
{
    Load(ViewsGame(R"({"visible": false})"));
    Begin();
    RoomsLog_Take();
    Frames(1);
    EXPECT_EQ(DrawSubs(RoomsLog_Take()), "76 77 74 64 75");
    EXPECT_EQ(GR_Window_Views_Count(), 0);
}

TEST_F(RoomDrawEvents, LegacyViewsFollowTheirObject)
{
    // Object 1 has two instances, the first deactivated: view 0 follows the second. View 1 is
    // wider than the room and ends left of it; view 2 may not move (speed 0).
    const std::string game = R"({"header": {"projectName": "Follow", "newFormat": false},
        "objects": [{"name": "a"}, {"name": "b"}],
        "rooms": [{"name": "r", "width": 320, "height": 2000, "enableViews": true, "views": [
            {"visible": true, "width": 100, "height": 100, "follow": 1},
            {"visible": true, "width": 640, "height": 100, "follow": 1},
            {"visible": true, "width": 100, "height": 100, "follow": 1, "speedH": 0, "speedV": 0},
            {"visible": true, "width": 100, "height": 100, "follow": 1, "speedH": -1, "speedV": -1}],
            "instances": [{"x": 20, "y": 20, "object": 1}, {"x": 300, "y": 1500, "object": 1}]}]})";
    Load(game);
    Begin();
    CInstance* first = CInstance::ms_ID2Instance.Find(100001);
    ASSERT_NE(first, nullptr);
    first->SetDeactivated(true);
    Frames(1);
    const CViewWZ* const* v = Run_Room->m_views;
    EXPECT_FLOAT_EQ(v[0]->m_xview, 220); // 300 + border 32 - 100, capped at 320 - 100
    EXPECT_FLOAT_EQ(v[0]->m_yview, 1432);
    EXPECT_FLOAT_EQ(v[1]->m_xview, -320);
    EXPECT_FLOAT_EQ(v[2]->m_xview, 0);
    EXPECT_FLOAT_EQ(v[2]->m_yview, 0);
    EXPECT_FLOAT_EQ(v[3]->m_xview, 220);
    EXPECT_FLOAT_EQ(v[3]->m_yview, 1432);
}

TEST_F(RoomDrawPixels, ASurfaceLeftSetAfterPostDrawEndsTheFrameThere)
{
    LoadDrawn(ViewsGame(R"({"visible": true})"));
    int surface = -1;
    g_RoomsHook = [&](CInstance*, int type, int sub) {
        if (type == 8 && sub == 77) {
            surface = GR_Surface_Create(8, 8, -1);
            KZQSL_surface_set_target_ext(0, surface);
        }
    };
    Begin();
    RoomsLog_Take();
    KZErrorCapture errors;
    DrawFrames(1);
    EXPECT_EQ(DrawSubs(RoomsLog_Take()), "76 72 0 73 77");
    EXPECT_STREQ(errors.Text(), "Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
    EXPECT_FLOAT_EQ(g_DisplayScaleX, 0.1f) << "64 / 640: the view scale is put back";
    g_RoomsHook = nullptr;
    KZQSL_surface_reset_target();
}

TEST_F(RoomDrawPixels, TheApplicationSurfaceKeepsItsAspectInAWiderWindow)
{
    LoadDrawn(R"({"header": {"projectName": "Letterbox"},
        "rooms": [{"name": "r", "colour": 65280, "clearDisplayBuffer": true}]})");
    g_ApplicationWidth = 640;
    g_ApplicationHeight = 480;
    GR_Window_Set_Color(0);
    Begin();
    DrawFrames(1);
    ASSERT_EQ(GR_Surface_Get_Width(g_ApplicationSurface), 640);
    EXPECT_EQ(AppPixel(320, 240), (RGBA{0, 255, 0, 255}));

    // The window: a 1280 x 720 target cleared with the window colour.
    const int window = GR_Surface_Create(1280, 720, -1);
    GLHost_BeginFrame();
    ASSERT_TRUE(GR_D3D_Start_Frame());
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, window));
    Graphics::Clear(0xFF000000u | GR_Window_Get_Color(), 1.0f, 0, 7);
    RenderSurface_AspectAdjusted(g_ApplicationSurface, 0, 0, 1280, 720, true, false, true);
    KZQSL_surface_reset_target();
    GR_D3D_Finish_Frame(false);
    GLHost_EndFrame();
    const RGBA black{0, 0, 0, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(SurfacePixel(window, 100, 360), black);
    EXPECT_EQ(SurfacePixel(window, 640, 360), green);
    EXPECT_EQ(SurfacePixel(window, 1125, 360), black);
    EXPECT_EQ(SurfacePixel(window, 159, 360), black);
    EXPECT_EQ(SurfacePixel(window, 160, 360), green);
    EXPECT_EQ(SurfacePixel(window, 1119, 0), green);
    EXPECT_EQ(SurfacePixel(window, 1120, 719), black);
}

// In either format (the parameter: the new one).
class OptionsDrawColour : public RoomDrawPixels, public testing::WithParamInterface<bool> {};

TEST_P(OptionsDrawColour, DrawsOpaque)
{
    // A green draw colour from the options; the instance's draw event fills a rectangle with it.
    const bool newFormat = GetParam();
    const std::string layers = newFormat ? R"(, "layers": [{"name": "l", "kind": "instances", "instances": [0]}])" : "";
    LoadDrawn(std::string(R"({"header": {"projectName": "Colour", "newFormat": )") + (newFormat ? "true" : "false") +
              R"(}, "options": {"constants": [{"name": "@@DrawColour", "value": "0x00FF00"}]},
        "objects": [)" + LoggingObject("obj", {{"draw", 0}}) + R"(],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0,
                   "instances": [{"x": 0, "y": 0, "object": 0}])" + layers + "}]}");
    g_RoomsHook = [](CInstance*, int type, int sub) {
        if (type == 8 && sub == 0)
            Call("draw_rectangle", {Num(0), Num(0), Num(16), Num(16), Num(0)});
    };
    Begin();
    DrawFrames(1);
    EXPECT_EQ(AppPixel(8, 8), (RGBA{0, 255, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Formats, OptionsDrawColour, testing::Bool());

// A 64 x 64 room of colour layers: "far" (depth 100, red) and "near" (depth 0) as given.
std::string ColourLayers(const std::string& nearColour, const std::string& extraLayers = "")
{
    return R"({"header": {"projectName": "Layers"},
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "layers": [)" +
           extraLayers + R"({"name": "near", "kind": "background", "depth": 0, "background": {"colour": )" +
           nearColour + R"(}},
            {"name": "far", "kind": "background", "depth": 100, "background": {"colour": 4278190335}}]}]})";
}

TEST_F(RoomDrawPixels, LayersAreDrawnDeepestFirst)
{
    LoadDrawn(ColourLayers("4294901760")); // opaque blue 0xFFFF0000
    Begin();
    DrawFrames(1);
    EXPECT_EQ(AppPixel(32, 32), (RGBA{0, 0, 255, 255}));
}

TEST_F(RoomDrawPixels, ABackgroundWithoutSpriteFillsTheViewWithItsAlpha)
{
    LoadDrawn(R"({"header": {"projectName": "Layers"},
        "rooms": [{"name": "r", "width": 64, "height": 64, "showColour": false, "layers": [
            {"name": "half", "kind": "background", "depth": 0, "background": {"colour": 4294901760}}]}]})");
    Begin();
    CLayer* layer = CLayerManager::GetLayerFromName(Run_Room, "half");
    ASSERT_NE(layer, nullptr);
    static_cast<CLayerBackgroundElement*>(layer->m_elements.m_pFirst)->m_pBackground->m_alpha = 0.5f;
    // Blending off: the fill's colour and alpha land on the surface as they are.
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    DrawFrames(1);
    EXPECT_EQ(AppPixel(10, 50), (RGBA{0, 0, 255, 127}));
}

// Three 8 x 8 sprites, red, green and blue; an object for each.
std::string SpriteGame(const std::string& room)
{
    auto solid = [](const char* rgba) { return SolidImage(8, 8, rgba); };
    return R"({"header": {"projectName": "Sprites"},
        "sprites": [{"name": "red", "frames": [)" + solid("ff0000ff") + R"(]},
                    {"name": "green", "frames": [)" + solid("00ff00ff") + R"(]},
                    {"name": "blue", "frames": [)" + solid("0000ffff") + R"(]}],
        "objects": [{"name": "r", "sprite": 0}, {"name": "g", "sprite": 1}, {"name": "b", "sprite": 2}],
        "rooms": [)" + room + "]}";
}

TEST_F(RoomDrawPixels, ALayersWalkEndsAtItsFirstDeactivatedInstance)
{
    LoadDrawn(SpriteGame(R"({"name": "r", "width": 64, "height": 64, "colour": 0,
        "instances": [{"x": 16, "y": 0, "object": 1}, {"x": 32, "y": 0, "object": 2}],
        "layers": [{"name": "l", "kind": "instances", "instances": [0, 1]}]})"));
    Begin();
    CLayer* layer = CLayerManager::GetLayerFromName(Run_Room, "l");
    ASSERT_NE(layer, nullptr);
    CLayerSpriteElement* sprite = CLayerManager::GetNewSpriteElement();
    sprite->m_spriteIndex = 0;
    sprite->m_pName = "s";
    CLayerManager::AddNewElement(Run_Room, layer, sprite, true);
    CInstance::ms_ID2Instance.Find(100002)->SetDeactivated(true);
    ASSERT_EQ(Elements(layer), "s 1 2*");
    DrawFrames(1);
    EXPECT_EQ(AppPixel(4, 4), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(AppPixel(20, 4), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(AppPixel(36, 4), (RGBA{0, 0, 0, 255}));
}

TEST_F(RoomDrawPixels, OfTwoViewsOnOneSurfaceTheSecondDrawsOverTheFirst)
{
    LoadDrawn(SpriteGame(R"({"name": "r", "width": 200, "height": 64, "colour": 0, "enableViews": true,
        "views": [{"visible": true, "width": 64, "height": 64}, {"visible": true, "x": 100, "width": 64, "height": 64}],
        "layers": [{"name": "l", "kind": "assets", "sprites": [{"sprite": 0, "x": 0, "y": 0, "scaleX": 8, "scaleY": 8},
                                                              {"sprite": 1, "x": 100, "y": 0, "scaleX": 8, "scaleY": 8}]}]})"));
    Begin();
    const int target = GR_Surface_Create(64, 64, -1);
    ASSERT_GE(target, 0);
    Run_Room->m_views[0]->m_surfaceId = Run_Room->m_views[1]->m_surfaceId = target;
    DrawFrames(1);
    EXPECT_EQ(SurfacePixel(target, 32, 32), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(StackSP, 0);
}

// Depths far from 0 are drawn in both formats: the vertex depth stays inside the range the 2D
// projection shows (clamped in the new format, 0 in legacy 2D). Item i of a table is an 8 x 8
// red sprite at x = 8 i in a black room.
constexpr int kFarDepths[] = {0, 16000, 20000, -16000, -60000};

TEST_F(RoomDrawPixels, SpriteLayersFarFromDepthZeroAreDrawn)
{
    std::string layers;
    for (int i = 0; i < (int)std::size(kFarDepths); ++i)
        layers += (i ? ", " : "") + std::string(R"({"name": "l)") + std::to_string(i) +
                  R"(", "kind": "assets", "depth": )" + std::to_string(kFarDepths[i]) +
                  R"(, "sprites": [{"sprite": 0, "x": )" + std::to_string(8 * i) + R"(, "y": 0}]})";
    LoadDrawn(R"({"header": {"projectName": "Depths"},
        "sprites": [{"name": "red", "frames": [)" + SolidImage(8, 8, "ff0000ff") + R"(]}],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "layers": [)" + layers + "]}]}");
    Begin();
    DrawFrames(1);
    for (int i = 0; i < (int)std::size(kFarDepths); ++i)
        EXPECT_EQ(AppPixel(8 * i + 4, 4), (RGBA{255, 0, 0, 255})) << "layer depth " << kFarDepths[i];
}

TEST_F(RoomDrawPixels, LegacyInstancesFarFromDepthZeroAreDrawn)
{
    // A tile (of no background) makes the room take the merged pass, which sets each item's depth.
    std::string objects, instances;
    for (int i = 0; i < (int)std::size(kFarDepths); ++i) {
        objects += (i ? ", " : "") + std::string(R"({"name": "o)") + std::to_string(i) +
                   R"(", "sprite": 0, "depth": )" + std::to_string(kFarDepths[i]) + "}";
        instances += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(8 * i) +
                     R"(, "y": 0, "object": )" + std::to_string(i) + "}";
    }
    LoadDrawn(R"({"header": {"projectName": "Depths", "newFormat": false},
        "sprites": [{"name": "red", "frames": [)" + SolidImage(8, 8, "ff0000ff") + R"(]}],
        "objects": [)" + objects + R"(],
        "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "instances": [)" + instances + R"(],
                   "tiles": [{"x": 0, "y": 32, "background": 0, "width": 8, "height": 8}]}]})");
    Begin();
    ASSERT_GT(Run_Room->m_tiles.m_count, 0);
    DrawFrames(1);
    for (int i = 0; i < (int)std::size(kFarDepths); ++i)
        EXPECT_EQ(AppPixel(8 * i + 4, 4), (RGBA{255, 0, 0, 255})) << "instance depth " << kFarDepths[i];
}

// A 64 x 64 room (red) with a green sprite at (16, 8), drawn once, with no game code holding
// the application surface's id.
class DirectDraw : public RoomDrawPixels {
protected:
    void StartDirectGame()
    {
        LoadDrawn(SpriteGame(R"({"name": "r", "width": 64, "height": 64, "colour": 255,
            "instances": [{"x": 16, "y": 8, "object": 1}], "layers": [{"name": "l", "kind": "instances", "instances": [0]}]})"));
        g_ApplicationSurfaceSeen = false;
        Begin();
        DrawFrames(1);
    }
};

// Drawn straight into the window, then, once game code has read application_surface, through
// the surface: the window shows the same.
TEST_F(DirectDraw, TheRoomDrawnStraightIntoTheWindowLooksAsThroughTheSurface)
{
    ASSERT_NO_FATAL_FAILURE(StartDirectGame());
    ASSERT_TRUE(AppSurface_DrawDirect(Run_Room));
    const RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const struct {
        int x, y;
        RGBA colour;
    } points[] = {{20, 12, green}, {16, 8, green}, {23, 15, green}, {15, 8, red}, {24, 12, red}, {40, 40, red}};
    for (const auto& p : points)
        EXPECT_EQ(WindowPixel(p.x, p.y), p.colour) << "direct, at " << p.x << "," << p.y;

    KZRValue read;
    ASSERT_TRUE(Variable_GetValue_Direct(Run_Room->m_Active.m_pFirst, Variable_BuiltIn_Find("application_surface"),
                                         ARRAY_INDEX_NONE, &read));
    EXPECT_TRUE(g_ApplicationSurfaceSeen);
    EXPECT_FALSE(AppSurface_DrawDirect(Run_Room));
    // The unscaled copy onto the window is a framebuffer blit where the context has one.
    static decltype(g_GL.BlitFramebuffer) s_blit;
    static int s_blits;
    s_blit = g_GL.BlitFramebuffer;
    s_blits = 0;
    if (s_blit)
        g_GL.BlitFramebuffer = [](GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield m,
                                  GLenum n) {
            ++s_blits;
            s_blit(a, b, c, d, e, f, g, h, m, n);
        };
    DrawFrames(1);
    g_GL.BlitFramebuffer = s_blit;
    EXPECT_EQ(s_blits, s_blit ? 1 : 0);
    for (const auto& p : points) {
        EXPECT_EQ(WindowPixel(p.x, p.y), p.colour) << "through the surface, at " << p.x << "," << p.y;
        EXPECT_EQ(AppPixel(p.x, p.y), p.colour) << "the surface, at " << p.x << "," << p.y;
    }
}

TEST_F(DirectDraw, TheRoomGoesThroughTheSurfaceWhereItCouldBeSeen)
{
    ASSERT_NO_FATAL_FAILURE(StartDirectGame());
    CRoom* room = Run_Room;
    CObjectWZ* obj = Object_Data(1);
    CLayer* layer = room->m_Layers.m_pFirst;
    ASSERT_NE(layer, nullptr);
    int surface = -1;
    auto handler = [obj](int sub, bool on) {
        obj->KZCreateEvent(EVENT_DRAW, sub)->m_defined = on;
        ++g_ObjectEventsVersion;
    };
    const struct {
        const char* what;
        std::function<void()> change, undo;
        bool direct;
    } cases[] = {
        {"nothing changed", [] {}, [] {}, true},
        {"application_surface read", [] { g_ApplicationSurfaceSeen = true; },
         [] { g_ApplicationSurfaceSeen = false; }, false},
        {"no room colour", [room] { room->m_showColour = false; }, [room] { room->m_showColour = true; }, false},
        {"views without their clear", [room] { room->m_enableViews = true; }, [room] { room->m_enableViews = false; },
         false},
        {"views cleared first", [room] { room->m_enableViews = room->m_clearViewBackground = true; },
         [room] { room->m_enableViews = room->m_clearViewBackground = false; }, true},
        {"a pre-draw handler", [&] { handler(EVENT_DRAW_PRE, true); }, [&] { handler(EVENT_DRAW_PRE, false); },
         false},
        {"a post-draw handler", [&] { handler(EVENT_DRAW_POST, true); }, [&] { handler(EVENT_DRAW_POST, false); },
         false},
        {"a draw handler", [&] { handler(EVENT_DRAW_NORMAL, true); }, [&] { handler(EVENT_DRAW_NORMAL, false); },
         true},
        {"a layer's begin script", [layer] { layer->m_beginScript = 0; }, [layer] { layer->m_beginScript = -1; },
         false},
        {"no automatic copy", [] { g_Application_Surface_Autodraw = false; },
         [] { g_Application_Surface_Autodraw = true; }, false},
        {"a smaller surface", [] { g_ApplicationWidth = 32; }, [] { g_ApplicationWidth = kHeadlessWidth; }, false},
        {"a surface target set",
         [&] {
             surface = GR_Surface_Create(8, 8, -1);
             KZQSL_surface_set_target_ext(0, surface);
         },
         [&] {
             KZQSL_surface_reset_target();
             GR_Surface_Free(surface, true);
         },
         false},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(AppSurface_DrawDirect(room), c.direct) << c.what;
        c.undo();
    }
}

} // namespace
