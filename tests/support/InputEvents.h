// Input for tests as the window system delivers it: SDL events pushed onto the queue, which
// the platform layer pumps into the OpenGL view at the next tick. Without a window, positions
// arrive as device pixels. ResetInput puts the view and the engine's input back as at start.
#pragma once

#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"
#include "platform/Shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

struct TestInputEvents {
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode scancode, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        Push(e);
    }
    static void Text(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        strncpy(e.text.text, text, sizeof e.text.text - 1);
        Push(e);
    }
    // A key pressed and released, typing text.
    static void Type(SDL_Scancode scancode, const char* text)
    {
        Key(scancode, true);
        Text(text);
        Key(scancode, false);
    }
    static void Button(Uint8 button, bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Move(int x, int y, Uint32 buttons = 0)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = buttons;
        Push(e);
    }
    static void Wheel(int dy)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = dy;
        Push(e);
    }
    static void Window(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    // The view's record and the input state as at program start.
    static void ResetInput()
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The backend keeps the modifier keys it saw go down.
        for (SDL_Scancode m : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,
                               SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI})
            Key(m, false);
        Platform_PumpEvents();
        g_GLView.clearKeys();
        g_GLView.bNewMouseDown = false;
        g_mac_curkey = g_mac_lastkey = g_mac_lastchar = 0;
        g_mac_buttonsDownEdge = g_mac_buttonsUpEdge = 0;
        memset(g_DoMouseButton, 0, sizeof g_DoMouseButton);
        g_DoMouseButton_Last = 0;
        g_MouseWheelUp = g_MouseWheelDown = 0;
        g_MouseX = g_MouseY = 0;
        g_Visible = true;
        IO_Clear();
        IO_Keymap_Clear();
    }
};
