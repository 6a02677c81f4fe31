// The in-window message of show_message_ext: while it shows the game is paused and each message
// frame draws a background, the message text and up to three buttons in the game window; a
// release of the left mouse button inside a button, after a frame in which it was held down,
// closes it. The same mode draws the dialogs' text entry: a prompt and a field (string input),
// or a user name and a masked password field (login), with OK and Cancel; typing edits the
// field that has the focus, Enter answers OK and Escape cancels.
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

// What the message mode shows.
enum {
    MESSAGE_MODE_BUTTONS = 0, // a message with buttons
    MESSAGE_MODE_STRING = 1,  // a prompt and a text field, OK and Cancel
    MESSAGE_MODE_LOGIN = 2,   // a user name and a password field, OK and Cancel
};

// Answers a text entry: ok for OK (Enter), false for Cancel (Escape, or the mode ended
// otherwise); the texts are in the record's fields.
typedef void (*PFN_MESSAGE_ENTRY_DONE)(bool ok);

// The message mode's record. A position or size of 0 takes its default (a quarter of the render
// size in, half of it across); nothing sets them here, so the defaults always apply.
struct _windowMessage {
    bool bIsInMessageMode = false;
    int messageMode = MESSAGE_MODE_BUTTONS;
    int positionX = 0, positionY = 0, width = 0, height = 0;
    CBackground* backgroundTexture = nullptr;
    std::string message;
    std::string getStringText;   // the string field (the user name of a login)
    std::string getPasswordText; // the password field of a login
    int nEntryFocus = 0;         // the field typing goes to: 0 the string field, 1 the password
    PFN_MESSAGE_ENTRY_DONE pEntryDone = nullptr; // set while a text entry waits for its answer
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

// Enters message mode (the game pauses) and leaves it (the game resumes). Leaving a text entry
// that has not been answered answers it with Cancel.
void enterMessageWindowMode(int mode);
void exitMessageWindowMode();
// Leaves message mode for a quit or close request that is answered once the mode is over.
void abandonMessageWindowMode();
// True when the last message mode was left by abandonMessageWindowMode.
bool Message_Abandoned();

// Shows a text entry (MESSAGE_MODE_STRING or MESSAGE_MODE_LOGIN): the prompt, the fields'
// first texts (null: empty), OK and Cancel; done is called once with the answer. Enters
// message mode and returns; the shell's ticks (or a modal loop) draw it.
void Message_BeginEntry(int mode, const char* prompt, const char* text, const char* password,
                        PFN_MESSAGE_ENTRY_DONE done);
// True while a text entry shows.
bool Message_EntryActive();
// Takes a showing text entry down without answering it (nothing otherwise).
void Message_DropEntry();
// Typed text (UTF-8) for the field with the focus; false (nothing done) when no entry shows.
bool Message_EntryText(const char* utf8);
// A key value that went down: 8 deletes the focused field's last character, 9 moves the focus
// (login), 13 answers OK, 27 Cancel; false when no entry shows (the key is the game's then).
bool Message_EntryKey(int key);
// What the field shows: its text, or one '*' per character for the password.
std::string Message_EntryFieldText(const _windowMessage& m, int field);
// The field rectangles of the text entry m in the message rectangle r; their number.
int Message_EntryFieldRects(const _windowMessage& m, const SMessageRect& r, SMessageRect rects[2]);
// Shows the message: message mode until a button closes it (or a quit or close request comes),
// a message frame of the delegate every 0.05 s with the window system's events pumped through
// the shell before each; 0.
int showMessageWindow();
// The loop of showMessageWindow for the mode already entered: returns when it ends.
void runMessageWindowLoop();
// One message frame of the render size: draws the message and tests the buttons against the
// mouse; a click leaves message mode and clears the view's keys. Nothing outside message mode.
void updateRenderMessageWindow(int renderW, int renderH);
