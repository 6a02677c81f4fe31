// The dialogs' panels: the window system's message boxes for messages and questions, scripted
// answers for headless runs and tests, and what happens where no panel exists. The modal calls
// return when the box is closed (the box runs the window system's events meanwhile).
//
// TODO(in-window string entry): string input and login are to be drawn in the window in the
// message-mode loop; until then they have no panel (a modal input answers its default, the
// asynchronous ones wait for a scripted answer).

#include "platform/Dialogs.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "platform/AppDelegate.h"
#include "platform/MessageBox.h"
#include "platform/MessageWindow.h"
#include "platform/Platform.h"

#include <deque>
#include <optional>
#include <string>

// Shows a dialog on whatever the platform has (called by DIALOG_REQ_CONTEXT::Kick).
void Dialog_Present(DIALOG_REQ_CONTEXT* dialog);

namespace {

std::deque<std::optional<std::string>> s_answers;
std::string s_lastCaption;
std::string s_lastText;
bool s_questionReturn = false;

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

// Answers the dialog showing with a scripted answer.
void AnswerShowing(int kind, const std::optional<std::string>& answer)
{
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
    }
}

bool InputQuery::Input(const char* caption, const char* prompt, const char* defaultText, char** answer)
{
    Shown(caption, prompt);
    std::optional<std::string> queued = std::string(defaultText ? defaultText : "");
    NextAnswer(&queued);
    *answer = queued ? KZStrDup(queued->c_str()) : nullptr;
    return true;
}

bool InputQuery::Question(const char* caption, const char* question)
{
    Shown(caption, question);
    std::optional<std::string> queued;
    if (NextAnswer(&queued)) {
        s_questionReturn = queued && *queued == "1";
    } else {
        const int pressed = Platform_ShowButtonBox(caption, question, kOkNo, 2);
        if (pressed >= 0)
            s_questionReturn = pressed == 0;
    }
    return s_questionReturn;
}

int Message_ShowMessage(const char* message, const char* button1, const char* button2, const char* button3)
{
    if (!Run_Running) {
        dbg_csol->Output("Messages are disabled whilst game is quitting on Mac (%s)\n", message ? message : "");
        return 0;
    }
    Shown(nullptr, message);
    // A scripted answer closes it at once; without a window there is no message to show.
    std::optional<std::string> answer;
    if (NextAnswer(&answer) || !Platform_HasContext())
        return 0;
    g_windowMessage.message = message ? message : "";
    const char* texts[3] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i)
        g_windowMessage.button[i].text = texts[i] ? texts[i] : "";
    return showMessageWindow();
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
