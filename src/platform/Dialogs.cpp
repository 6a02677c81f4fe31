// The dialogs' panels: the window system's message boxes for messages and questions, the text
// entry of the in-window message mode for string input and login, scripted answers for headless
// runs and tests, and what happens where no panel exists. The modal calls return when the box
// is closed (the box runs the window system's events meanwhile) or when the entry is answered
// (its loop pumps them).

#include "platform/Dialogs.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/AppDelegate.h"
#include "platform/MessageBox.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLViewRender.h"
#include "platform/Platform.h"
#include "platform/ShellHooks.h"
#include "platform/StartOptions.h"

#include <deque>
#include <optional>
#include <string>

// Shows a dialog on whatever the platform has (called by DIALOG_REQ_CONTEXT::Kick).
void Dialog_Present(DIALOG_REQ_CONTEXT* dialog);

namespace {

std::deque<std::optional<std::string>> s_answers;
std::string s_lastCaption;
std::string s_lastText;

// The answer of the modal text entry; nothing for Cancel.
std::optional<std::string> s_modalAnswer;

const char* const kOk[] = {"OK"};
const char* const kOkNo[] = {"OK", "No"};

void Shown(const char* caption, const char* text)
{
    s_lastCaption = caption ? caption : "";
    s_lastText = text ? text : "";
}

// The next scripted answer; false when none is queued.
bool NextAnswer(std::optional<std::string>* answer)
{
    if (s_answers.empty())
        return false;
    *answer = s_answers.front();
    s_answers.pop_front();
    return true;
}

// Answers the dialog showing (a scripted answer, or the text entry's); an entry showing for it
// goes away.
void AnswerShowing(int kind, const std::optional<std::string>& answer)
{
    Message_DropEntry();
    switch (kind) {
    case DIALOG_INPUT:
        InputQueryHandleReturn(answer ? answer->c_str() : "");
        break;
    case DIALOG_QUESTION:
        InputQueryQuestionHandleReturn(answer && *answer == "1");
        break;
    case DIALOG_MESSAGE:
        macRunnerDelegate->errorWindowOKClicked();
        break;
    default: {
        const std::string text = answer ? *answer : "";
        const size_t separator = text.find('\n');
        const int length = answer ? (int)(separator == std::string::npos ? text.size() : separator) : 0;
        InputQuery::SetUserNamePassword(g_idDialog, length, text.c_str());
        g_idDialog = -1;
        break;
    }
    }
}

// The dialog showing, waiting for its answer; null when none.
DIALOG_REQ_CONTEXT* Showing()
{
    for (DIALOG_REQ_CONTEXT* d = g_pFirstDialog; d; d = d->m_pNextDialog)
        if (d->m_ID == g_idDialog)
            return d;
    return nullptr;
}

// The text entry shows in the window while the game runs and has one that is shown (a headless
// run's is not: nobody could type); elsewhere no panel exists.
bool EntryInWindow() { return Run_Running && Platform_HasContext() && !g_fHeadless; }

// A message shows in the window while the game runs in a window the view draws message frames
// into (it has made its context); a headless run's window is not shown.
bool MessageInWindow() { return Run_Running && g_GLViewRender.bContextCreated && !g_fHeadless; }

void AsyncInputDone(bool ok)
{
    AnswerShowing(DIALOG_INPUT, ok ? std::optional<std::string>(g_windowMessage.getStringText) : std::nullopt);
}

void AsyncLoginDone(bool ok)
{
    const _windowMessage& m = g_windowMessage;
    AnswerShowing(DIALOG_LOGIN, ok ? std::optional<std::string>(m.getStringText + "\n" + m.getPasswordText)
                                   : std::nullopt);
}

void ModalInputDone(bool ok)
{
    s_modalAnswer = ok ? std::optional<std::string>(g_windowMessage.getStringText) : std::nullopt;
}

// Shows an input or login dialog in the window's text entry.
void ShowEntry(const DIALOG_REQ_CONTEXT* dialog)
{
    if (dialog->m_Kind == DIALOG_INPUT)
        Message_BeginEntry(MESSAGE_MODE_STRING, dialog->m_pText, dialog->m_pDefault, nullptr, AsyncInputDone);
    else
        Message_BeginEntry(MESSAGE_MODE_LOGIN, nullptr, dialog->m_pCaption, dialog->m_pText, AsyncLoginDone);
}

// Runs a modal in-window mode that begin enters. An asynchronous dialog's entry showing (it
// was shown in this same step, as the game is paused while one shows) steps aside and shows
// again afterwards; a quit or close request that ended the modal mode cancels it instead.
template <typename F> void RunModal(F begin)
{
    const DIALOG_REQ_CONTEXT* showing = Message_EntryActive() ? Showing() : nullptr;
    const int asideId = showing ? showing->m_ID : -1;
    Message_DropEntry();
    begin();
    runMessageWindowLoop();
    const DIALOG_REQ_CONTEXT* aside = asideId >= 0 ? Showing() : nullptr;
    if (!aside || aside->m_ID != asideId)
        return;
    if (Message_Abandoned())
        AnswerShowing(aside->m_Kind, std::nullopt);
    else
        ShowEntry(aside);
}

} // namespace

void Dialog_Present(DIALOG_REQ_CONTEXT* dialog)
{
    Shown(dialog->m_pCaption, dialog->m_pText);
    std::optional<std::string> answer;
    if (NextAnswer(&answer)) {
        AnswerShowing(dialog->m_Kind, answer);
        return;
    }
    if (dialog->m_Kind == DIALOG_MESSAGE) {
        if (Platform_ShowButtonBox(dialog->m_pCaption, dialog->m_pText, kOk, 1) >= 0)
            AnswerShowing(DIALOG_MESSAGE, "OK");
        else
            dbg_csol->Output("%s\n", dialog->m_pText ? dialog->m_pText : "");
    } else if (dialog->m_Kind == DIALOG_QUESTION) {
        const int pressed = Platform_ShowButtonBox(dialog->m_pCaption, dialog->m_pText, kOkNo, 2);
        if (pressed >= 0)
            InputQueryQuestionHandleReturn(pressed == 0);
    } else if (EntryInWindow()) {
        ShowEntry(dialog);
    }
}

bool InputQuery::Input(const char* caption, const char* prompt, const char* defaultText, char** answer)
{
    Shown(caption, prompt);
    std::optional<std::string> queued = std::string(defaultText ? defaultText : "");
    if (!NextAnswer(&queued) && EntryInWindow()) {
        s_modalAnswer.reset();
        RunModal([&] { Message_BeginEntry(MESSAGE_MODE_STRING, prompt, defaultText, nullptr, ModalInputDone); });
        queued = s_modalAnswer;
    }
    *answer = queued ? KZStrDup(queued->c_str()) : nullptr;
    return true;
}

bool InputQuery::Question(const char* caption, const char* question)
{
    Shown(caption, question);
    std::optional<std::string> queued;
    // NOTE: the answer is kept as the question panel keeps it, but never completes an
    // asynchronous dialog that is showing meanwhile: that one waits for its own answer.
    if (NextAnswer(&queued)) {
        g_QuestionReturn = queued && *queued == "1";
    } else {
        const int pressed = Platform_ShowButtonBox(caption, question, kOkNo, 2);
        if (pressed >= 0)
            g_QuestionReturn = pressed == 0;
    }
    return g_QuestionReturn;
}

bool Dialog_ShowMessage(const char* caption, const char* text)
{
    if (Platform_ShowButtonBox(caption, text, kOk, 1) >= 0)
        return true;
    // An X server without the core fonts the window system's box needs refuses it: the
    // message is drawn in the game window, so that it is still seen and answered.
    if (!MessageInWindow())
        return false;
    Message_ShowMessage(text, "", "OK", "");
    return true;
}

int Message_ShowMessage(const char* message, const char* button1, const char* button2, const char* button3)
{
    if (!Run_Running) {
        dbg_csol->Output("Messages are disabled whilst game is quitting on Mac (%s)\n", message ? message : "");
        return 0;
    }
    Shown(nullptr, message);
    // A scripted answer closes it at once.
    std::optional<std::string> answer;
    if (NextAnswer(&answer))
        return 0;
    // NOTE: without a shown window nobody can click a button: the message goes where
    // show_message puts it (a box of the window system, else the log) and the call returns.
    if (!MessageInWindow()) {
        ShowMessage(message);
        return 0;
    }
    RunModal([&] {
        g_windowMessage.message = message ? message : "";
        const char* texts[3] = {button1, button2, button3};
        for (int i = 0; i < 3; ++i)
            g_windowMessage.button[i].text = texts[i] ? texts[i] : "";
        enterMessageWindowMode(MESSAGE_MODE_BUTTONS);
    });
    return 0;
}

void Message_SetBackground(CBackground* background) { g_windowMessage.backgroundTexture = background; }

void Message_SetButtonSprite(CSprite* sprite) { g_windowMessage.buttonSprite = sprite; }

const char* KZGetOpenFileName(const char*, const char*, const char*, const char*) { return nullptr; }

const char* KZGetSaveFileName(const char*, const char*, const char*, const char*) { return nullptr; }

void Dialog_QueueAnswer(const char* answer)
{
    s_answers.push_back(answer ? std::optional<std::string>(answer) : std::nullopt);
    // A dialog already showing takes it at once.
    if (DIALOG_REQ_CONTEXT* showing = Showing()) {
        std::optional<std::string> next;
        NextAnswer(&next);
        AnswerShowing(showing->m_Kind, next);
    }
}

void Dialog_ClearAnswers() { s_answers.clear(); }

const char* Dialog_LastCaption() { return s_lastCaption.c_str(); }

const char* Dialog_LastText() { return s_lastText.c_str(); }
