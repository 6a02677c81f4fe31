// The in-window message of show_message_ext: while it shows the game is paused and each message
// frame draws a background, the message text and up to three buttons in the game window; a
// release of the left mouse button inside a button, after a frame in which it was held down,
// closes it.
#pragma once

#include <string>

class CBackground;
class CSprite;

// One button: the left mouse button was down at the previous message frame; its text (empty:
// no button).
struct _windowMessageButton {
    bool bMouseWasDownOver = false;
    std::string text;
};

// The message mode's record. A position or size of 0 takes its default (a quarter of the render
// size in, half of it across); nothing sets them here, so the defaults always apply.
struct _windowMessage {
    bool bIsInMessageMode = false;
    int messageMode = 0; // 0: a message with buttons
    int positionX = 0, positionY = 0, width = 0, height = 0;
    CBackground* backgroundTexture = nullptr;
    std::string message;
    std::string getStringText;
    CSprite* buttonSprite = nullptr;
    _windowMessageButton button[3];
    int nButtonHit = 0;
};

// The message mode of the main window.
extern _windowMessage g_windowMessage;

// A rectangle in render pixels.
struct SMessageRect {
    float x, y, w, h;
};

// The message rectangle for a render size of renderW x renderH.
SMessageRect getMesageWindowRect(const _windowMessage& m, int renderW, int renderH);
// Where the text goes: the rectangle inset by 30 across and 50 down.
SMessageRect Message_TextRect(const SMessageRect& r);
// The shown buttons' rectangles in index order (buttons with a text; with none, one blank
// button of the first record); their number. index receives each rectangle's button.
int Message_ButtonRects(const _windowMessage& m, const SMessageRect& r, SMessageRect rects[3], int index[3]);
// One button at one frame: whether it was clicked (released inside after a frame held down);
// remembers whether the left mouse button is down now.
bool Message_ButtonClicked(_windowMessageButton& b, const SMessageRect& r, float mouseX, float mouseY, bool down);

// Enters message mode (the game pauses) and leaves it (the game resumes).
void enterMessageWindowMode(int mode);
void exitMessageWindowMode();
// Shows the message: message mode until a button closes it (or a quit or close request comes),
// a message frame of the delegate every 0.05 s with the window system's events pumped through
// the shell before each; 0.
int showMessageWindow();
// One message frame of the render size: draws the message and tests the buttons against the
// mouse; a click leaves message mode and clears the view's keys. Nothing outside message mode.
void updateRenderMessageWindow(int renderW, int renderH);
