// The shape editor run tick by tick with input as the window system delivers it: SDL events
// pushed between ticks, pumped into the view at the next Step, which then runs one frame (a
// drawn one on the pixel fixture). The pointer arrives as pixels of a client area the size of
// the room (none without graphics), so mouse_x and mouse_y read what MoveTo gave.
//
// A press and its release are seen in the steps whose Step comes after them: Press then
// Step() is one step in which the button went down and is held; Release then Step() ends it.
#pragma once

#include "EditorGame.h"
#include "EditorPixels.h"
#include "EditorVars.h"

#include "support/InputEvents.h"

#include <cctype>
#include <string>

template <class Base>
class EditorInputOn : public Base, protected TestInputEvents {
protected:
    void SetUp() override
    {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        ResetInput();
        Base::SetUp();
    }
    void TearDown() override
    {
        Base::TearDown();
        IO_Quit();
        ResetInput();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Runs n ticks as the shell does: the queued events into the view, its pointer record,
    // one frame each. The input layer starts with the first tick.
    void Step(int n = 1)
    {
        if (!m_inputStarted) {
            IO_Init();
            m_inputStarted = true;
        }
        for (int i = 0; i < n; ++i) {
            Platform_PumpEvents();
            g_GLView.updateEvents();
            this->RunFrame();
        }
    }

    // The pointer moves to (x, y) with the buttons held so far.
    void MoveTo(int x, int y) { Move(x, y, m_held); }
    // The pointer moves to (x, y) and a button goes down there (left by default).
    void Press(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(x, y);
        m_held |= SDL_BUTTON(button);
        Button(button, true, x, y);
    }
    // The pointer moves to (x, y) and the button goes up there.
    void Release(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(x, y);
        m_held &= ~SDL_BUTTON(button);
        Button(button, false, x, y);
    }
    // A press at (x, y) in one step and its release in the next: two steps.
    void Click(int x, int y)
    {
        Press(x, y);
        Step();
        Release(x, y);
        Step();
    }
    // A key that goes down and up before the next step: pressed and released in it.
    void KeyPress(SDL_Scancode scancode)
    {
        Key(scancode, true);
        Key(scancode, false);
    }
    // Types the text (digits, letters, '-', '.', '+' and space) as key presses, each with its
    // character, all before the next step.
    void TypeText(const std::string& text)
    {
        for (char c : text) {
            const SDL_Scancode code = ScancodeOf(c);
            ASSERT_NE(code, SDL_SCANCODE_UNKNOWN) << "no key types '" << c << "'";
            Type(code, std::string(1, c).c_str());
        }
    }

private:
    static SDL_Scancode ScancodeOf(char c)
    {
        if (c >= '1' && c <= '9')
            return (SDL_Scancode)(SDL_SCANCODE_1 + (c - '1'));
        if (c == '0')
            return SDL_SCANCODE_0;
        if (std::isalpha((unsigned char)c))
            return (SDL_Scancode)(SDL_SCANCODE_A + (std::tolower((unsigned char)c) - 'a'));
        switch (c) {
        case '-': return SDL_SCANCODE_MINUS;
        case '.': return SDL_SCANCODE_PERIOD;
        case '+': return SDL_SCANCODE_EQUALS;
        case ' ': return SDL_SCANCODE_SPACE;
        default: return SDL_SCANCODE_UNKNOWN;
        }
    }

    Uint32 m_held = 0;
    bool m_inputStarted = false;
};

// The editor with input; with input and drawn frames read back from the application surface.
using EditorInput = EditorInputOn<EditorGame>;
using EditorInputPixels = EditorInputOn<EditorPixels>;
