// The dialogs' placeholder: answers from a queue instead of panels (see Dialogs.h).
// TODO(dialogs): placeholder until the dialog panels and the in-window message exist.

#include "platform/Dialogs.h"

#include "core/MemoryManager.h"

#include <deque>
#include <optional>
#include <string>

namespace {

std::deque<std::optional<std::string>> s_answers;
std::string s_lastCaption;
std::string s_lastText;
bool s_questionReturn = false;

void Shown(const char* caption, const char* text)
{
    s_lastCaption = caption ? caption : "";
    s_lastText = text ? text : "";
}

// The next queued answer; false when none is queued.
bool NextAnswer(std::optional<std::string>* answer)
{
    if (s_answers.empty())
        return false;
    *answer = s_answers.front();
    s_answers.pop_front();
    return true;
}

} // namespace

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
    if (NextAnswer(&queued))
        s_questionReturn = queued && *queued == "1";
    return s_questionReturn;
}

int InputQuery::InputAsync(const char* caption, const char* prompt, const char*)
{
    Shown(caption, prompt);
    return -1;
}

int InputQuery::QuestionAsync(const char* caption, const char* question)
{
    Shown(caption, question);
    return -1;
}

int InputQuery::ShowMessageASync(const char* caption, const char* message)
{
    Shown(caption, message);
    return -1;
}

int InputQuery::LoginASync(const char* userName, const char* password)
{
    Shown(userName, password);
    return -1;
}

int Message_ShowMessage(const char* message, const char*, const char*, const char*)
{
    Shown(nullptr, message);
    return 0;
}

void Message_SetBackground(CBackground*) {}

void Message_SetButtonSprite(CSprite*) {}

const char* KZGetOpenFileName(const char*, const char*, const char*, const char*) { return nullptr; }

const char* KZGetSaveFileName(const char*, const char*, const char*, const char*) { return nullptr; }

void Dialog_QueueAnswer(const char* answer)
{
    s_answers.push_back(answer ? std::optional<std::string>(answer) : std::nullopt);
}

void Dialog_ClearAnswers() { s_answers.clear(); }

const char* Dialog_LastCaption() { return s_lastCaption.c_str(); }

const char* Dialog_LastText() { return s_lastText.c_str(); }
