// The gamepad backend over SDL's game-controller API. Every controller SDL knows gets a pad
// slot: a new one, or the slot of a pad that was lost (so a pad plugged in again comes back
// where it was). Pads have SDL's buttons (A, B, X, Y, back, guide, start, the sticks, the
// shoulders, the pad directions...) and six axes (both sticks, then the triggers); the triggers
// serve gp_shoulderlb and gp_shoulderrb as axes used as buttons.

#include "platform/sdl2/SDLInput.h"

#include "core/Console.h"
#include "platform/GamePad.h"
#include "platform/Platform.h"

#include <vector>

namespace {

constexpr int BUTTONS = SDL_CONTROLLER_BUTTON_MAX;
constexpr int AXES = SDL_CONTROLLER_AXIS_MAX;
// Rumble lasts this long unless changed before (SDL caps the duration).
constexpr Uint32 RUMBLE_MS = 0xFFFF;

// The script codes gp_face1 (32769) to gp_padr (32784) and gp_axislh (32785) to gp_axisrv.
constexpr int GP_FIRST_BUTTON = 32769;
constexpr int GP_FIRST_AXIS = 32785;
constexpr int GP_BUTTON_CODES[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    GAMEPAD_AXIS_AS_BUTTON | SDL_CONTROLLER_AXIS_TRIGGERLEFT,
    GAMEPAD_AXIS_AS_BUTTON | SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
constexpr int GP_AXIS_CODES[] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
                                 SDL_CONTROLLER_AXIS_RIGHTY};

struct SOpenPad {
    SDL_GameController* controller;
    SDL_JoystickID instance;
    WZGamePad* pad;
    float motors[2]; // the rumble last sent
};

std::vector<SOpenPad> s_open;
bool s_running = false;

// The first slot without a connected pad, or a new one.
int FreeSlot()
{
    for (int i = 0; i < WZGamePad::msGamePadCount; ++i) {
        const WZGamePad* pad = WZGamePad::ms_ppGamePads[i];
        if (!pad || !pad->m_connected)
            return i;
    }
    WZGamePad::SetGamePadCount(WZGamePad::msGamePadCount + 1);
    return WZGamePad::msGamePadCount - 1;
}

float AxisValue(Sint16 v) { return v >= 0 ? v / 32767.0f : (v < -32767 ? -1.0f : v / 32767.0f); }

void Rumble(SOpenPad& p)
{
    const float* want = p.pad->m_motorSpeeds;
    if (want[0] == p.motors[0] && want[1] == p.motors[1])
        return;
    p.motors[0] = want[0];
    p.motors[1] = want[1];
    SDL_GameControllerRumble(p.controller, (Uint16)(want[0] * 0xFFFF), (Uint16)(want[1] * 0xFFFF), RUMBLE_MS);
}

} // namespace

void SDLGamepads_Added(int deviceIndex)
{
    if (!s_running || !SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const SOpenPad& p : s_open)
        if (p.instance == instance)
            return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const int slot = FreeSlot();
    WZGamePad*& pad = WZGamePad::ms_ppGamePads[slot];
    if (!pad)
        pad = new WZGamePad(BUTTONS, AXES);
    pad->UpdateCounts(BUTTONS, AXES);
    const char* name = SDL_GameControllerName(controller);
    pad->SetDeviceId(name ? name : "");
    s_open.push_back({controller, instance, pad, {0, 0}});
    pad->SetConnected(true);
}

void SDLGamepads_Removed(SDL_JoystickID instance)
{
    for (size_t i = 0; i < s_open.size(); ++i) {
        if (s_open[i].instance != instance)
            continue;
        s_open[i].pad->SetConnected(false);
        SDL_GameControllerClose(s_open[i].controller);
        s_open.erase(s_open.begin() + (long)i);
        return;
    }
}

bool EnumerateGamepads()
{
    if (s_running)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        rel_csol->Output("Unable to start the game controller subsystem. Error %s\n", SDL_GetError());
        return false;
    }
    s_running = true;
    return true;
}

void ZumoGamepadInitM()
{
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        SDLGamepads_Added(i);
}

void ZumoGamepadUpdateM()
{
    if (s_open.empty())
        return;
    SDL_GameControllerUpdate();
    float buttons[BUTTONS], axes[AXES];
    for (SOpenPad& p : s_open) {
        for (int b = 0; b < BUTTONS; ++b)
            buttons[b] = SDL_GameControllerGetButton(p.controller, (SDL_GameControllerButton)b) ? 1.0f : 0.0f;
        for (int a = 0; a < AXES; ++a)
            axes[a] = AxisValue(SDL_GameControllerGetAxis(p.controller, (SDL_GameControllerAxis)a));
        p.pad->Update(buttons, axes);
        Rumble(p);
    }
}

void ZumoGamepadQuitM()
{
    for (const SOpenPad& p : s_open)
        SDL_GameControllerClose(p.controller);
    s_open.clear();
    WZGamePad::DestroyAll();
    if (s_running)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s_running = false;
}

int ZumoTranslateGamepadButtonM(int, int button)
{
    const int i = button - GP_FIRST_BUTTON;
    return i >= 0 && i < (int)(sizeof GP_BUTTON_CODES / sizeof GP_BUTTON_CODES[0]) ? GP_BUTTON_CODES[i] : -1;
}

int ZumoTranslateGamepadAxisM(int, int axis)
{
    const int i = axis - GP_FIRST_AXIS;
    return i >= 0 && i < (int)(sizeof GP_AXIS_CODES / sizeof GP_AXIS_CODES[0]) ? GP_AXIS_CODES[i] : -1;
}
