// The in-window message mode: the message rectangle and its buttons laid out in render pixels,
// the frame drawn with the engine's own 2D drawing (background, text, buttons), the click test
// of each button, and the loop that shows a message while the game is paused.

#include "platform/MessageWindow.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/AppDelegate.h"
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"
#include "render/DrawColour.h"
#include "render/GraphicsText.h"
#include "render/Primitives.h"

#include <chrono>
#include <cstdio>
#include <thread>

_windowMessage g_windowMessage;

namespace {

constexpr int BUTTON_LEFT = 1;
// Sprite-less buttons when two or three are shown: the spacing less this.
constexpr int BUTTON_GAP = 10;
constexpr int BUTTON_HEIGHT = 20;
constexpr uint32_t WHITE = 0xFFFFFF;

// Draws a text centred across a line of width pixels from (x, y), cut to limit - 1 bytes.
void DrawCentred(const std::string& text, size_t limit, float x, float y, int width, int separation)
{
    char buffer[256];
    snprintf(buffer, limit < sizeof buffer ? limit : sizeof buffer, "%s", text.c_str());
    const int tw = GR_Text_Width(buffer, separation, width);
    GR_Text_Draw(x + (float)width * 0.5f - (float)(tw / 2), y, buffer, separation, width);
}

void DrawBackground(const _windowMessage& m, const SMessageRect& r)
{
    if (m.backgroundTexture) {
        m.backgroundTexture->DrawStretched(r.x, r.y, r.w, r.h, WHITE, 1.0f);
        return;
    }
    GR_Draw_Set_Color4(128, 128, 128, 1.0f);
    KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, false);
}

// Draws one button in its state (pointer inside, left button down) and its text.
void DrawButton(const _windowMessage& m, const _windowMessageButton& b, const SMessageRect& r, bool inside, bool down)
{
    if (CSprite* sprite = m.buttonSprite) {
        int frame = inside ? (down ? 2 : 1) : 0;
        if (frame >= sprite->m_numb)
            frame = 0;
        sprite->DrawStretched(frame, r.x, r.y, r.w, r.h, WHITE, 1.0f);
    } else {
        if (!inside)
            GR_Draw_Set_Color4(64, 64, 64, 1.0f);
        else if (!down)
            GR_Draw_Set_Color4(192, 192, 255, 1.0f);
        else
            GR_Draw_Set_Color4(192, 192, 192, 1.0f);
        KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, false);
        GR_Draw_Set_Color4(0, 0, 0, 1.0f);
        KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, true);
    }
    DrawCentred(b.text, 100, r.x, r.y, (int)r.w, 10);
}

bool Inside(const SMessageRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

} // namespace

SMessageRect getMesageWindowRect(const _windowMessage& m, int renderW, int renderH)
{
    return {m.positionX ? (float)m.positionX : (float)renderW * 0.25f,
            m.positionY ? (float)m.positionY : (float)renderH * 0.25f,
            m.width ? (float)m.width : (float)renderW * 0.5f, m.height ? (float)m.height : (float)renderH * 0.5f};
}

SMessageRect Message_TextRect(const SMessageRect& r) { return {r.x + 30, r.y + 50, r.w - 60, r.h - 100}; }

int Message_ButtonRects(const _windowMessage& m, const SMessageRect& r, SMessageRect rects[3], int index[3])
{
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        if (!m.button[i].text.empty())
            index[shown++] = i;
    // With no button text, the one place laid out is a blank button of the first record, so
    // that the message can still be closed.
    const int n = shown ? shown : 1;
    if (!shown)
        index[0] = 0;
    const int w = (int)r.w;
    const int spacing = n == 1 ? w / 4 : w / (n + 1);
    const CSprite* sprite = m.buttonSprite;
    const int bw = sprite ? sprite->m_width : n == 1 ? w - 2 * spacing : spacing - BUTTON_GAP;
    const int bh = sprite ? sprite->m_height : BUTTON_HEIGHT;
    for (int k = 0; k < n; ++k) {
        const int cx = n == 1 ? w / 2 : n == 2 ? (w / 3) * (k + 1) : (w / 4) * (k + 1);
        rects[k] = {r.x + (float)(cx - bw / 2), r.y + r.h - (float)BUTTON_HEIGHT - (float)bh, (float)bw, (float)bh};
    }
    return n;
}

bool Message_ButtonClicked(_windowMessageButton& b, const SMessageRect& r, float mouseX, float mouseY, bool down)
{
    const bool clicked = !down && b.bMouseWasDownOver && Inside(r, mouseX, mouseY);
    // NOTE: the down state is kept wherever the pointer is, so a press outside that is released
    // inside counts as a click.
    b.bMouseWasDownOver = down;
    return clicked;
}

void enterMessageWindowMode(int mode)
{
    g_windowMessage.messageMode = mode;
    g_windowMessage.bIsInMessageMode = true;
    Run_Paused = true;
}

void exitMessageWindowMode()
{
    g_windowMessage.bIsInMessageMode = false;
    Run_Paused = false;
}

int showMessageWindow()
{
    enterMessageWindowMode(0);
    while (g_windowMessage.bIsInMessageMode) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The window system's events reach the OpenGL view through the shell's pump. A quit or
        // close request ends the message; the shell answers it at its next tick, once the script
        // call that shows the message has returned.
        Platform_PumpEvents();
        if (!g_windowMessage.bIsInMessageMode)
            break;
        macRunnerDelegate->performMessageStep();
    }
    return 0;
}

void updateRenderMessageWindow(int renderW, int renderH)
{
    _windowMessage& m = g_windowMessage;
    if (!m.bIsInMessageMode)
        return;
    const SMessageRect r = getMesageWindowRect(m, renderW, renderH);
    DrawBackground(m, r);
    const SMessageRect text = Message_TextRect(r);
    GR_Draw_Set_Color4(0, 0, 0, 1.0f);
    DrawCentred(m.message, 250, text.x, text.y, (int)text.w, 20);

    SMessageRect rects[3];
    int index[3];
    const int n = Message_ButtonRects(m, r, rects, index);
    const bool down = (g_DoMouseButton[0] & BUTTON_LEFT) != 0;
    const float mx = (float)g_MouseX, my = (float)g_MouseY;
    bool clicked = false;
    for (int k = 0; k < n; ++k) {
        _windowMessageButton& b = m.button[index[k]];
        DrawButton(m, b, rects[k], Inside(rects[k], mx, my), down);
        clicked = Message_ButtonClicked(b, rects[k], mx, my, down) || clicked;
    }
    if (clicked) {
        exitMessageWindowMode();
        g_GLView.clearKeys();
    }
}
