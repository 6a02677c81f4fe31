// The wiring of render and platform to the layers above them. The shell, the window, the input
// recorder, the debug overlay and the messages drawn in the game's window call upwards only
// through what is registered here.

#include "gameloop/RenderHooks.h"

#include "assets/Background.h"
#include "assets/GraphicsText.h"
#include "assets/Sprite.h"
#include "audio/Audio.h"
#include "gameloop/CommandLine.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/ShellHooks.h"
#include "render/AssetDrawing.h"
#include "render/GraphicsPerf.h"
#include "render/ProfileHooks.h"
#include "render/ViewState.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomView.h"
#include "vm/Profiler.h"

// Fills four sets of callbacks (shell, views, profiler, asset drawing), hands each to its setter,
// and registers two audio debug displays. Existing free functions are stored directly, while the
// small adapters below wrap room, camera, sprite and background objects behind plain functions.
// The adapters look up Run_Room and the active camera at each call, so installation needs neither
// to exist yet. The assertion stops the build if the two engine tags drift apart, because the push
// hook passes the type on unchanged.
static_assert(PROFILE_HOOK_ENGINE == PROFILE_ENGINE, "render marks its sections as the profiler's engine tags");

namespace {

// ---- Views ----

bool ActiveCameraIs3D()
{
    // With no active camera the answer is false, the same as for a 2D camera.
    const CCamera* camera = g_CM.GetActiveCamera();
    return camera && !camera->Is2D();
}

bool RoomSize(int& w, int& h)
{
    // On false, w and h are left untouched, so a caller must test the result before using them.
    if (!Run_Room)
        return false;
    w = Run_Room->m_width;
    h = Run_Room->m_height;
    return true;
}

bool OverlaySpace(int& w, int& h)
{
    const CRoom* room = Run_Room;
    if (!room)
        return false;
    // Only view 0 counts, and only when views are enabled, the slot is filled and the view is
    // visible. A 1000 by 800 room whose visible view 0 has a 640 by 480 port gives 640 by 480;
    // with views disabled it gives 1000 by 800.
    const CViewWZ* view = room->m_views[0];
    if (room->m_enableViews && view && view->m_visible) {
        w = view->m_wport;
        h = view->m_hport;
    } else {
        w = room->m_width;
        h = room->m_height;
    }
    return true;
}

// ---- Drawing of assets ----

void SpriteSize(const CSprite* sprite, int& frames, int& width, int& height)
{
    // The sprite is dereferenced unchecked, so callers must pass an existing one; the drawing
    // adapters below expect the same.
    frames = sprite->m_numb;
    width = sprite->m_width;
    height = sprite->m_height;
}

void SpriteDrawStretched(CSprite* sprite, int frame, float x, float y, float w, float h, uint32_t colour, float alpha)
{
    sprite->DrawStretched(frame, x, y, w, h, colour, alpha);
}

void BackgroundDrawStretched(CBackground* background, float x, float y, float w, float h, uint32_t colour,
                             float alpha)
{
    background->DrawStretched(x, y, w, h, colour, alpha);
}

} // namespace

void RenderHooks_Install()
{
    SShellCallbacks shell;
    shell.init = Init;
    shell.beginToEnd = BeginToEnd;
    shell.process = MainLoop_Process;
    shell.endGame = Run_EndGame;
    shell.endOfGame = EndOfGame;
    shell.quit = Quit;
    shell.runGame = RunGame;
    shell.finalizeRun = FINALIZE_Run_Global;
    shell.commandLine = ProcessCommandLine;
    shell.commandArguments = ProcessCommandArguments;
    Shell_SetCallbacks(shell);

    SViewHooks views;
    views.setGuiView = SetGuiView;
    views.updateDefaultCamera = UpdateDefaultCamera;
    views.fullScreenOffset = Get_FullScreenOffset;
    views.activeCameraIs3D = ActiveCameraIs3D;
    views.roomSize = RoomSize;
    views.overlaySpace = OverlaySpace;
    View_SetHooks(views);

    SProfileHooks profile;
    // Push and Pop are called on the g_Profiler object, so they need wrapping; the lambdas capture
    // nothing and reach the global at call time.
    profile.push = [](int32_t type, int32_t index) { g_Profiler.Push(type, index); };
    profile.pop = [] { g_Profiler.Pop(); };
    Profile_SetHooks(profile);

    SAssetDrawing assets;
    assets.textWidth = GR_Text_Width;
    assets.textHeight = GR_Text_Height;
    assets.textDraw = GR_Text_Draw;
    assets.spriteSize = SpriteSize;
    assets.spriteDrawStretched = SpriteDrawStretched;
    assets.backgroundDrawStretched = BackgroundDrawStretched;
    AssetDrawing_Set(assets);

    GraphicsPerf_SetStatistics(KZAudioDrawDebug, OggAudioSyncDrawDebug);
}
