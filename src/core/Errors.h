// Script errors: the fatal error of script code (KZError) with its report of the running event
// and the stack-trace chain, the recoverable error report, the error window and the state that
// records errors (also while errors are suppressed).
#pragma once

#include "core/RValue.h"
#include "core/StackTrace.h"

// While set, script errors are only flagged (Code_Error_Occured).
extern bool g_fSuppressErrors;
// Set by a suppressed error; cleared before each code block runs.
extern bool Code_Error_Occured;
// Set once a fatal error has ended the game; later errors are ignored.
extern bool aborterror;
// Text of the last error shown (error_last) and whether one was shown (error_occurred).
extern RefString* Display_Error_Message;
extern bool Display_Error_Occurred;
// Text of the last code or compile error.
extern RefString* Code_Error_String;
// Game options: every error is fatal; errors are shown in the error window.
extern bool option_aborterrors;
extern bool option_displayerrors;
// Suppresses the error window.
extern bool g_fNoErrorWindow;
// The game was started by the development environment's player: errors end the game, not
// the program.
extern bool g_bLaunchedFromPlayer;

// A fatal script error: shows the report and exits with code 1 (the text is cut to 1023 bytes).
// With errors suppressed it only sets Code_Error_Occured, keeping the text of the first one in
// Code_Error_String; launched from the player it ends the game and returns.
void KZError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats (cut to 1023 bytes) and writes the text on the debug console.
void KZprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Builds the error report (event, object, message, stack trace) and shows it.
void Error_Show_Action(const char* message, bool fatal);
// Shows and logs an error text; a fatal one ends the run at the end of the frame.
void Error_Show(const char* text, bool fatal);
// Lays the text out for the error window and shows it; true when the window was shown.
bool ShowForm(const char* text, bool canContinue);
// The platform's message box (modal, "OK"); where there is none the text goes to standard error.
void ShowMessage(const char* text);

// Where an error happened, for its report; the context hook fills it in.
struct SErrorContext {
    int actionIndex = 0;          // the running action (its number is this + 1)
    int eventType = 0;            // 100000: a time line step; -1: a shader being compiled
    int eventNumber = 0;
    const char* eventName = "";   // the running event's name
    const char* ownerName = "";   // its object's name (the time line's for a step)
    bool fragmentShader = false;  // for a shader: which stage failed, and the shader's name
    const char* shaderName = "";
    bool running = false;         // interpreted code runs: its block, and with a line table
    const char* block = "";       // the line and its text in the block's file
    bool hasLine = false;
    char* file = nullptr;         // memory-manager text, freed by the report
    int line = -1;
    const char* lineText = "";
};

// What the error functions need from the layers above, installed at start-up. Each may be
// null: the report then names no event, texts go to standard error, nothing else happens.
struct SErrorHooks {
    // Fills in where the error happened.
    void (*context)(SErrorContext* where) = nullptr;
    // Shows a text in the window system's message box; false when none could show it.
    bool (*showMessage)(const char* text) = nullptr;
    // Shows the error window (ErrorForm) while keeping a connected debugger served; returns
    // what ErrorForm.Show() returned.
    int (*showForm)(const char* text) = nullptr;
    // Forgets the input state once an error was shown.
    void (*clearInput)() = nullptr;
    // Ends the game after a fatal error when launched from the player.
    void (*endGame)() = nullptr;
    // The room change the game loop acts on at the end of the frame; a fatal error sets -400.
    int* pNewRoom = nullptr;
};
// Installs the hooks (a copy is kept).
void Error_SetHooks(const SErrorHooks& hooks);

// The error window: one instance, ErrorForm.
class Code_Error {
public:
    // Nothing to create on this platform.
    void Create() {}
    // Shows the text with ShowMessage; returns 1.
    int Show();

    char* m_pText = nullptr; // memory-manager copy of the laid-out text
    bool m_canContinue = false;
};
extern Code_Error ErrorForm;

// Test support: while one is alive, errors are suppressed and the error window is hidden;
// the text of each suppressed KZError and each Error_Show is kept. The error state (flags,
// last message, pending room code) is restored when it goes.
class KZErrorCapture {
public:
    KZErrorCapture();
    ~KZErrorCapture();
    KZErrorCapture(const KZErrorCapture&) = delete;
    KZErrorCapture& operator=(const KZErrorCapture&) = delete;

    // The last captured text ("" when none).
    const char* Text() const { return m_text; }
    // How many errors were captured.
    int Count() const { return m_count; }
    // Forgets what was captured so far.
    void Clear();

    // Called by the error functions.
    void Record(const char* text);

private:
    KZErrorCapture* m_pOuter;
    bool m_suppress, m_codeError, m_abort, m_noWindow, m_occurred;
    int m_newRoom;
    int m_count = 0;
    char m_text[1024];
};
