// The engine's dialogs: the modal string input and yes/no question, the asynchronous input,
// question, message and login dialogs, the in-window message with buttons, and the file
// pickers.
// TODO(dialogs): placeholder until the dialog panels and the in-window message exist: no
// panel is ever shown. A modal input answers with the next queued answer, else with its
// default; a question with the next queued answer, else the last one; nothing is queued
// asynchronously (id -1); the in-window message returns at once.
#pragma once

class CBackground;
class CSprite;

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
} // namespace InputQuery

// The in-window message with up to three buttons (empty texts: no button); returns once a
// button closed it, with 0.
int Message_ShowMessage(const char* message, const char* button1, const char* button2, const char* button3);
// The background drawn behind the in-window message, and the sprite its buttons are drawn
// with (null: plain rectangles).
void Message_SetBackground(CBackground* background);
void Message_SetButtonSprite(CSprite* sprite);

// File pickers (filter, file name, folder, caption): the chosen path, or null. This platform
// has none: both answer null.
const char* KZGetOpenFileName(const char* filter, const char* fileName, const char* folder, const char* caption);
const char* KZGetSaveFileName(const char* filter, const char* fileName, const char* folder, const char* caption);

// Headless and test support of the placeholder: queues the answer of a later modal dialog (an
// input takes the text, null meaning cancelled; a question is answered yes by "1"), forgets
// the queued ones, and tells the caption and text of the last dialog shown.
void Dialog_QueueAnswer(const char* answer);
void Dialog_ClearAnswers();
const char* Dialog_LastCaption();
const char* Dialog_LastText();
