// The in-window message mode: the message rectangle and its buttons laid out in render pixels,
// the frame drawn with the engine's own 2D drawing (background, text, buttons), the click test
// of each button, and the loop that shows a message while the game is paused. The dialogs' text
// entry is drawn the same way: its fields take the typed text the shell's event pump hands
// over, and its OK and Cancel buttons answer like Enter and Escape.

#include "platform/MessageWindow.h"

#include "platform/AppDelegate.h"
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"
#include "platform/ShellHooks.h"
#include "render/AssetDrawing.h"
#include "render/DrawColour.h"
#include "render/Primitives.h"

#include <algorithm>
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
// Text entry: a field's height and text inset, the longest field in bytes.
constexpr int FIELD_HEIGHT = 20;
constexpr int FIELD_INSET = 4;
constexpr size_t FIELD_LIMIT = 1024;
constexpr size_t FIELD_SHOWN_LIMIT = 256;
// The login's field labels sit this far above their fields, which are this far apart.
constexpr int LABEL_RISE = 22;
constexpr int FIELD_GAP = 14;
const char* const LOGIN_LABELS[2] = {"User name", "Password"};

// The mode was left by a quit or close request; text input was on before the entry turned it on.
bool s_abandoned = false;
bool s_textInputWasOn = true;

// Draws a text centred across a line of width pixels from (x, y), cut to limit - 1 bytes.
void DrawCentred(const std::string& text, size_t limit, float x, float y, int width, int separation)
{
    char buffer[256];
    snprintf(buffer, limit < sizeof buffer ? limit : sizeof buffer, "%s", text.c_str());
    const int tw = g_AssetDrawing.textWidth(buffer, separation, width);
    g_AssetDrawing.textDraw(x + (float)width * 0.5f - (float)(tw / 2), y, buffer, separation, width);
}

void DrawBackground(const _windowMessage& m, const SMessageRect& r)
{
    if (m.backgroundTexture) {
        g_AssetDrawing.backgroundDrawStretched(m.backgroundTexture, r.x, r.y, r.w, r.h, WHITE, 1.0f);
        return;
    }
    GR_Draw_Set_Color4(128, 128, 128, 1.0f);
    KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, false);
}

// Draws one button in its state (pointer inside, left button down) and its text.
void DrawButton(const _windowMessage& m, const _windowMessageButton& b, const SMessageRect& r, bool inside, bool down)
{
    if (CSprite* sprite = m.buttonSprite) {
        int frame = inside ? (down ? 2 : 1) : 0, frames = 0, width = 0, height = 0;
        g_AssetDrawing.spriteSize(sprite, frames, width, height);
        if (frame >= frames)
            frame = 0;
        g_AssetDrawing.spriteDrawStretched(sprite, frame, r.x, r.y, r.w, r.h, WHITE, 1.0f);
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

bool IsEntryMode(int mode) { return mode == MESSAGE_MODE_STRING || mode == MESSAGE_MODE_LOGIN; }

std::string& FocusedField(_windowMessage& m)
{
    return m.messageMode == MESSAGE_MODE_LOGIN && m.nEntryFocus == 1 ? m.getPasswordText : m.getStringText;
}

// The byte length of text's longest prefix of whole characters that is at most limit bytes.
size_t WholeCharacters(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t n = limit;
    while (n > 0 && ((uint8_t)text[n] & 0xC0) == 0x80)
        --n;
    return n;
}

// Answers the entry showing and leaves the mode; the view's keys are cleared, as after a
// message, so that the keys of the answer do not reach the game.
void EndEntry(bool ok)
{
    const PFN_MESSAGE_ENTRY_DONE done = g_windowMessage.pEntryDone;
    g_windowMessage.pEntryDone = nullptr;
    exitMessageWindowMode();
    g_GLView.clearKeys();
    if (done)
        done(ok);
}

// Draws one field: white with a black outline (grey without the focus), its text from the left
// (the end of it when it is too long) and, with the focus, a caret after the text.
void DrawField(const _windowMessage& m, int field, const SMessageRect& r)
{
    const bool focused = m.nEntryFocus == field;
    GR_Draw_Set_Color4(255, 255, 255, 1.0f);
    KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, false);
    if (focused)
        GR_Draw_Set_Color4(0, 0, 0, 1.0f);
    else
        GR_Draw_Set_Color4(128, 128, 128, 1.0f);
    KZQSL_draw_rectangle(r.x, r.y, r.x + r.w, r.y + r.h, true);

    const std::string shown = Message_EntryFieldText(m, field);
    const int room = (int)r.w - 2 * FIELD_INSET;
    // No field shows this many bytes: the text is measured from there on.
    size_t start = shown.size() > FIELD_SHOWN_LIMIT ? shown.size() - FIELD_SHOWN_LIMIT : 0;
    while (((uint8_t)shown[start] & 0xC0) == 0x80)
        ++start;
    const char* text = shown.c_str() + start;
    while (*text && g_AssetDrawing.textWidth(text, -1, -1) > room) {
        ++text;
        while (((uint8_t)*text & 0xC0) == 0x80)
            ++text;
    }
    GR_Draw_Set_Color4(0, 0, 0, 1.0f);
    const float x = r.x + FIELD_INSET, y = r.y + 2;
    g_AssetDrawing.textDraw(x, y, text, -1, -1);
    if (focused) {
        const float caret = x + (float)g_AssetDrawing.textWidth(text, -1, -1) + 1;
        KZQSL_draw_rectangle(caret, r.y + 3, caret + 1, r.y + r.h - 4, false);
    }
}

// One frame of a text entry: the prompt or the login's labels, the fields, OK and Cancel. A
// press inside a field gives it the focus; a click on OK or Cancel answers.
void RenderEntry(_windowMessage& m, const SMessageRect& r)
{
    DrawBackground(m, r);
    const SMessageRect text = Message_TextRect(r);
    GR_Draw_Set_Color4(0, 0, 0, 1.0f);
    DrawCentred(m.message, 250, text.x, text.y, (int)text.w, 20);

    const bool down = (g_DoMouseButton[0] & BUTTON_LEFT) != 0;
    const float mx = (float)g_MouseX, my = (float)g_MouseY;
    SMessageRect fields[2];
    const int n = Message_EntryFieldRects(m, r, fields);
    for (int i = 0; i < n; ++i) {
        if (down && Inside(fields[i], mx, my))
            m.nEntryFocus = i;
        if (m.messageMode == MESSAGE_MODE_LOGIN) {
            GR_Draw_Set_Color4(0, 0, 0, 1.0f);
            g_AssetDrawing.textDraw(fields[i].x, fields[i].y - LABEL_RISE, LOGIN_LABELS[i], -1, -1);
        }
    }
    for (int i = 0; i < n; ++i)
        DrawField(m, i, fields[i]);

    SMessageRect rects[3];
    int index[3];
    const int buttons = Message_ButtonRects(m, r, rects, index);
    int clicked = -1;
    for (int k = 0; k < buttons; ++k) {
        _windowMessageButton& b = m.button[index[k]];
        DrawButton(m, b, rects[k], Inside(rects[k], mx, my), down);
        if (Message_ButtonClicked(b, rects[k], mx, my, down) && clicked < 0)
            clicked = index[k];
    }
    if (clicked >= 0)
        EndEntry(clicked == 0);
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
    int frames = 0, spriteW = 0, spriteH = 0;
    if (sprite)
        g_AssetDrawing.spriteSize(sprite, frames, spriteW, spriteH);
    const int bw = sprite ? spriteW : n == 1 ? w - 2 * spacing : spacing - BUTTON_GAP;
    const int bh = sprite ? spriteH : BUTTON_HEIGHT;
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
    s_abandoned = false;
    g_windowMessage.messageMode = mode;
    g_windowMessage.bIsInMessageMode = true;
    Run_Paused = true;
}

void exitMessageWindowMode()
{
    _windowMessage& m = g_windowMessage;
    const bool entry = m.bIsInMessageMode && IsEntryMode(m.messageMode);
    m.bIsInMessageMode = false;
    Run_Paused = false;
    if (entry) {
        Platform_SetTextInput(s_textInputWasOn);
        // Left without an answer: Cancel.
        if (m.pEntryDone)
            EndEntry(false);
    }
}

void abandonMessageWindowMode()
{
    s_abandoned = true;
    exitMessageWindowMode();
}

bool Message_Abandoned() { return s_abandoned; }

int showMessageWindow()
{
    enterMessageWindowMode(MESSAGE_MODE_BUTTONS);
    runMessageWindowLoop();
    return 0;
}

void runMessageWindowLoop()
{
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
}

void updateRenderMessageWindow(int renderW, int renderH)
{
    _windowMessage& m = g_windowMessage;
    if (!m.bIsInMessageMode)
        return;
    const SMessageRect r = getMesageWindowRect(m, renderW, renderH);
    if (IsEntryMode(m.messageMode)) {
        RenderEntry(m, r);
        return;
    }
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

// ---- Text entry ----

void Message_BeginEntry(int mode, const char* prompt, const char* text, const char* password,
                        PFN_MESSAGE_ENTRY_DONE done)
{
    _windowMessage& m = g_windowMessage;
    m.message = prompt ? prompt : "";
    m.getStringText.assign(text ? text : "", 0, WholeCharacters(text ? text : "", FIELD_LIMIT));
    m.getPasswordText.assign(password ? password : "", 0, WholeCharacters(password ? password : "", FIELD_LIMIT));
    m.nEntryFocus = 0;
    m.button[0] = {false, "OK"};
    m.button[1] = {false, "Cancel"};
    m.button[2] = {};
    m.pEntryDone = done;
    enterMessageWindowMode(mode);
    s_textInputWasOn = Platform_SetTextInput(true);
}

bool Message_EntryActive() { return g_windowMessage.bIsInMessageMode && IsEntryMode(g_windowMessage.messageMode); }

void Message_DropEntry()
{
    if (!Message_EntryActive())
        return;
    g_windowMessage.pEntryDone = nullptr;
    exitMessageWindowMode();
}

bool Message_EntryText(const char* utf8)
{
    if (!Message_EntryActive())
        return false;
    std::string& field = FocusedField(g_windowMessage);
    // Control characters are the keys' business, not text.
    std::string typed;
    for (const char* c = utf8 ? utf8 : ""; *c; ++c)
        if ((uint8_t)*c >= 0x20 && *c != 0x7F)
            typed += *c;
    field += typed.substr(0, WholeCharacters(typed, FIELD_LIMIT - std::min(field.size(), FIELD_LIMIT)));
    return true;
}

bool Message_EntryKey(int key)
{
    if (!Message_EntryActive())
        return false;
    _windowMessage& m = g_windowMessage;
    switch (key) {
    case 8: {
        std::string& field = FocusedField(m);
        while (!field.empty() && ((uint8_t)field.back() & 0xC0) == 0x80)
            field.pop_back();
        if (!field.empty())
            field.pop_back();
        break;
    }
    case 9:
        if (m.messageMode == MESSAGE_MODE_LOGIN)
            m.nEntryFocus = 1 - m.nEntryFocus;
        break;
    case 13:
    case 27:
        EndEntry(key == 13);
        break;
    default:
        break;
    }
    return true;
}

std::string Message_EntryFieldText(const _windowMessage& m, int field)
{
    if (field == 0)
        return m.getStringText;
    std::string mask;
    for (char c : m.getPasswordText)
        if (((uint8_t)c & 0xC0) != 0x80)
            mask += '*';
    return mask;
}

int Message_EntryFieldRects(const _windowMessage& m, const SMessageRect& r, SMessageRect rects[2])
{
    // The fields (the login's with their labels) sit in the middle of the space between the
    // prompt and the buttons.
    const SMessageRect text = Message_TextRect(r);
    const bool login = m.messageMode == MESSAGE_MODE_LOGIN;
    const int n = login ? 2 : 1;
    const float top = text.y + (float)g_AssetDrawing.textHeight(m.message.c_str(), 20, (int)text.w);
    const float bottom = r.y + r.h - (float)(2 * BUTTON_HEIGHT);
    const float step = (float)(login ? LABEL_RISE + FIELD_HEIGHT + FIELD_GAP : 0);
    const float block = step * (float)(n - 1) + (float)(login ? LABEL_RISE : 0) + (float)FIELD_HEIGHT;
    const float first = (float)(int)(top + (bottom - top - block) * 0.5f) + (float)(login ? LABEL_RISE : 0);
    for (int i = 0; i < n; ++i)
        rects[i] = {text.x, first + step * (float)i, text.w, (float)FIELD_HEIGHT};
    return n;
}
