// The engine's dialogs: the modal string input and yes/no question, the asynchronous input,
// question, message and login dialogs, the in-window message with buttons, and the file
// pickers.
//
// Asynchronous dialogs are records of the request list (DIALOG_REQ_CONTEXT), queued in a dialog
// list and shown one at a time, oldest first; the answer completes the record, which raises the
// dialog async event (63) and shows the next one. Messages and questions are the window
// system's message boxes ("OK"; "OK" and "No"); a modal message the window system cannot show
// is drawn in the game window instead; string input and login are a text entry drawn in the game
// window in message mode while the game runs (Enter is OK, Escape cancels). Where neither can be
// shown (no box, no window), no panel exists: a modal input answers its default, a question the
// last answer, and asynchronous dialogs wait. Tests (and headless runs) answer
// dialogs from a script instead, one answer per dialog in the order they show.
#pragma once

#include "platform/HttpRequest.h"

class CBackground;
class CSprite;

// Dialog kinds.
enum { DIALOG_INPUT = 0, DIALOG_QUESTION = 1, DIALOG_MESSAGE = 2, DIALOG_LOGIN = 3 };

// A queued asynchronous dialog. For a login the caption is the default user name and the text
// the default password.
struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    // Pushed at the head of the request list with the result callback of its kind; the texts
    // are copied (null stays null).
    DIALOG_REQ_CONTEXT(int kind, const char* caption, const char* text, const char* defaultText);
    ~DIALOG_REQ_CONTEXT() override;

    // Queue a dialog of each kind at the head of the dialog list (showing it when the list was
    // empty); the record's id.
    static int AddInputDialog(const char* caption, const char* prompt, const char* defaultText);
    static int AddQuestionDialog(const char* caption, const char* question);
    static int AddMessageDialog(const char* caption, const char* message);
    static int AddLoginDialog(const char* userName, const char* password);
    // Shows the oldest queued dialog (nothing when none is queued).
    static void Kick();

    DIALOG_REQ_CONTEXT* m_pNextDialog = nullptr; // the next older dialog
    char* m_pCaption;
    char* m_pText;
    char* m_pDefault;
    int m_Kind;
};

// The newest queued dialog; the id of the dialog showing (-1: none).
extern DIALOG_REQ_CONTEXT* g_pFirstDialog;
extern int g_idDialog;
// The last answer given to a question, modal or asynchronous (true: OK); what a modal question
// answers when no panel can be shown.
extern bool g_QuestionReturn;

namespace InputQuery {
// Modal string input: *answer receives a memory-manager copy of the answer, or null when the
// dialog was cancelled; true.
bool Input(const char* caption, const char* prompt, const char* defaultText, char** answer);
// Modal yes/no question: true for yes.
bool Question(const char* caption, const char* question);
// Asynchronous dialogs: the request id of the queued dialog, answered later by a dialog async
// event.
int InputAsync(const char* caption, const char* prompt, const char* defaultText);
int QuestionAsync(const char* caption, const char* question);
int ShowMessageASync(const char* caption, const char* message);
int LoginASync(const char* userName, const char* password);
// Completes the request record of id with status and text (nothing when no record has it).
void SetResult(int id, int status, const char* text);
// Completes the login record of id: text holds the user name (length bytes), one separator and
// the password; status length + 1, or 0 for an empty user name.
void SetUserNamePassword(int id, int length, const char* text);
} // namespace InputQuery

// The panels' answers to the dialog showing: an input's text (status 1 when not empty), a
// question's button (true: OK; kept in g_QuestionReturn whether or not a dialog was showing).
void InputQueryHandleReturn(const char* text);
void InputQueryQuestionHandleReturn(bool answer);

// Result callbacks of the dialog records; each returns 63.
int InputDialogASync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
int QuestionDialogASync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
int MessageDialogASync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);
int LoginDialogASync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId);

// A message with an OK button for show_message: the window system's box, or, where the window
// system shows none, the in-window message with one "OK" button while the game runs in a shown
// window; returns once it is answered. False when neither can show it (the caller logs it).
bool Dialog_ShowMessage(const char* caption, const char* text);

// The in-window message with up to three buttons (empty texts: no button); returns once a
// button closed it, with 0. Without a shown window it is shown as show_message shows it and
// returns at once, with 0.
int Message_ShowMessage(const char* message, const char* button1, const char* button2, const char* button3);
// The background drawn behind the in-window message, and the sprite its buttons are drawn
// with (null: plain rectangles).
void Message_SetBackground(CBackground* background);
void Message_SetButtonSprite(CSprite* sprite);

// File pickers (filter, file name, folder, caption): the chosen path, or null. This platform
// has none: both answer null.
const char* KZGetOpenFileName(const char* filter, const char* fileName, const char* folder, const char* caption);
const char* KZGetSaveFileName(const char* filter, const char* fileName, const char* folder, const char* caption);

// Scripted answers: queues the answer of the next dialog to show (or of the one showing, when
// it waits for one). An input takes the text as OK (null: Exit); a question is OK for "1", else
// No; a message is OK; a login takes "name\npassword" (null: cancelled). Forgets the queued
// ones; the caption and text of the last dialog shown.
void Dialog_QueueAnswer(const char* answer);
void Dialog_ClearAnswers();
const char* Dialog_LastCaption();
const char* Dialog_LastText();
