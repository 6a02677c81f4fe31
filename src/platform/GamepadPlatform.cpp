// The gamepad platform layer: binds the gamepad backend of Platform.h in process. When the
// backend cannot start, the game runs without pads: no slots, every query answers 0.

#include "platform/GamePad.h"

#include "core/Console.h"
#include "platform/Platform.h"

namespace {

// The backend is running (else the pads, if any, are this layer's to free).
bool s_backendRunning = false;

} // namespace

void GamepadInitM()
{
    // NOTE: the registration runs at every data-file load; the backend starts once per run.
    if (s_backendRunning)
        return;
    if (EnumerateGamepads()) {
        s_backendRunning = true;
        ZumoGamepadInitM();
        return;
    }
    WZGamePad::SetGamePadCount(0);
    rel_csol->Output("GamepadInitM");
}

void GamepadUpdateM()
{
    if (s_backendRunning)
        ZumoGamepadUpdateM();
}

void GamepadQuitM()
{
    if (s_backendRunning) {
        ZumoGamepadQuitM();
        s_backendRunning = false;
        return;
    }
    WZGamePad::DestroyAll();
    rel_csol->Output("GamepadQuitM\n");
}

bool GamepadSupportedM() { return true; }

void GamepadReportFailureM() {}

int TranslateGamepadButtonM(int slot, int code)
{
    return s_backendRunning ? ZumoTranslateGamepadButtonM(slot, code) : code;
}

int TranslateGamepadAxisM(int slot, int code)
{
    return s_backendRunning ? ZumoTranslateGamepadAxisM(slot, code) : code;
}
