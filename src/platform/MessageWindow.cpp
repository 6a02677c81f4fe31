// The in-window message mode: the message rectangle and its buttons laid out in render pixels,
// the click test of each button, and the switch that pauses the game while a message shows.
//
// TODO(2D primitives, fonts and text, sprites): the message frame draws only its texts through
// the text placeholder; the grey background, the button rectangles and button sprites are drawn
// once the primitives and sprite drawing exist.

#include "platform/MessageWindow.h"

#include "assets/Sprite.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Shell.h"
#include "render/TextPending.h"

#include <chrono>
#include <cstdio>
#include <thread>

_windowMessage g_windowMessage;

namespace {

constexpr int BUTTON_LEFT = 1;
// Sprite-less buttons when two or three are shown: the spacing less this.
constexpr int BUTTON_GAP = 10;
constexpr int BUTTON_HEIGHT = 20;

// Draws a text centred across a line of width pixels from (x, y), cut to limit - 1 bytes.
void DrawCentred(const std::string& text, size_t limit, float x, float y, int width, int separation)
{
    char buffer[256];
    snprintf(buffer, limit < sizeof buffer ? limit : sizeof buffer, "%s", text.c_str());
    const int tw = GR_Text_Width(buffer, separation, width);
    GR_Text_Draw(x + (float)width * 0.5f - (float)(tw / 2), y, buffer, separation, width);
}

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
    const bool inside = mouseX >= r.x && mouseX < r.x + r.w && mouseY >= r.y && mouseY < r.y + r.h;
    const bool clicked = !down && b.bMouseWasDownOver && inside;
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
        // A quit request ends the message; the run ends when the tick resumes.
        ProcessMessages();
        if (!Run_Running) {
            exitMessageWindowMode();
            break;
        }
        performMessageStep();
    }
    return 0;
}

void updateRenderMessageWindow(int renderW, int renderH)
{
    _windowMessage& m = g_windowMessage;
    if (!m.bIsInMessageMode)
        return;
    const SMessageRect r = getMesageWindowRect(m, renderW, renderH);
    const SMessageRect text = Message_TextRect(r);
    DrawCentred(m.message, 250, text.x, text.y, (int)text.w, 20);

    SMessageRect rects[3];
    int index[3];
    const int n = Message_ButtonRects(m, r, rects, index);
    const bool down = (g_DoMouseButton[0] & BUTTON_LEFT) != 0;
    bool clicked = false;
    for (int k = 0; k < n; ++k) {
        _windowMessageButton& b = m.button[index[k]];
        DrawCentred(b.text, 100, rects[k].x, rects[k].y, (int)rects[k].w, 10);
        clicked = Message_ButtonClicked(b, rects[k], (float)g_MouseX, (float)g_MouseY, down) || clicked;
    }
    if (clicked) {
        exitMessageWindowMode();
        g_GLView.clearKeys();
    }
}
