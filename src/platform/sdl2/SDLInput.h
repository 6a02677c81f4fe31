// The SDL2 backend's input entry: one window-system event handled for input. The shell's event
// pump (Platform_PumpEvents) hands it every event.
#pragma once

#include <SDL.h>

// Handles one event for input: keys, text, mouse, wheel and controllers reach the OpenGL view
// and the pads; window visibility sets g_Visible. True when the event was an input event
// (window events return false: the shell answers them too).
bool SDLInput_HandleEvent(const SDL_Event& event);
// The engine's key value of a scancode (vk_ values); 0 for a key the engine does not know.
int SDLInput_KeyValue(SDL_Scancode scancode);
// A controller was plugged in (device index) or pulled out (instance id).
void SDLGamepads_Added(int deviceIndex);
void SDLGamepads_Removed(SDL_JoystickID instance);
