// Asynchronous dialogs as records of the request list: queued newest first in the dialog list,
// shown oldest first one at a time, completed by the answer and raised as the dialog async
// event, after which the next oldest is shown.

#include "platform/Dialogs.h"

#include "containers/DsHelpers.h"
#include "containers/DsTables.h"
#include "core/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Turns queued dialogs into async events. An Add call links a new record into the dialog list, and
// Kick picks the record to present. The answer comes back through SetResult or
// SetUserNamePassword, and Complete stores it in the matching record of the request list. The
// result callback then builds the event's map from that record and ends in Done, which unlinks the
// dialog and calls Kick again. An answered dialog therefore stays in the list until its callback
// has run.
DIALOG_REQ_CONTEXT* g_pFirstDialog = nullptr;
int g_idDialog = -1;
bool g_QuestionReturn = false;

// Shows a dialog on whatever the platform has (Dialogs.cpp).
void Dialog_Present(DIALOG_REQ_CONTEXT* dialog);

namespace {

constexpr int ASYNC_DIALOG = 63;

// Any kind other than the three named ones gets the login callback.
PFN_HTTP_RESULT ResultOf(int kind)
{
    switch (kind) {
    case DIALOG_INPUT:
        return InputDialogASync;
    case DIALOG_QUESTION:
        return QuestionDialogASync;
    case DIALOG_MESSAGE:
        return MessageDialogASync;
    default:
        return LoginDialogASync;
    }
}

int Queue(int kind, const char* caption, const char* text, const char* defaultText)
{
    auto* dialog = new DIALOG_REQ_CONTEXT(kind, caption, text, defaultText);
    // Read before linking. When the list is not empty, an earlier dialog is still showing or
    // awaiting its callback, and the Kick in Done gets to this one later.
    const bool wasEmpty = g_pFirstDialog == nullptr;
    dialog->m_pNextDialog = g_pFirstDialog;
    g_pFirstDialog = dialog;
    // Copied before Kick, which can present the dialog and complete its record before it returns.
    const int id = dialog->m_ID;
    if (wasEmpty)
        DIALOG_REQ_CONTEXT::Kick();
    return id;
}

// The answer text of a completed dialog: its bytes up to the received count, terminated.
std::string AnswerText(const HTTP_REQ_CONTEXT* ctx)
{
    if (!ctx->m_pBuffer || ctx->m_BytesReceived <= 0)
        return "";
    // The received count may or may not include the terminator: "abc" from SetResult counts 4, a
    // login name "bob" counts 3, and both give 3 characters here.
    const size_t n = strnlen((const char*)ctx->m_pBuffer, (size_t)ctx->m_BytesReceived);
    return std::string((const char*)ctx->m_pBuffer, n);
}

// Takes the answered dialog off the dialog list and shows the next one; the event kind.
int Done(HTTP_REQ_CONTEXT* ctx)
{
    // Walking the links instead of the records lets the head and a later record be removed the
    // same way.
    for (DIALOG_REQ_CONTEXT** link = &g_pFirstDialog; *link; link = &(*link)->m_pNextDialog)
        if ((*link)->m_ID == ctx->m_ID) {
            *link = (*link)->m_pNextDialog;
            break;
        }
    // Must follow the unlinking, or the answered dialog could be picked and shown again.
    DIALOG_REQ_CONTEXT::Kick();
    return ASYNC_DIALOG;
}

// Completes the record of id with a body of size bytes (copied), the received count and the
// status; false when no record has that id.
bool Complete(int id, int status, const char* bytes, int size, int received)
{
    // Held until return, so it covers both the search and the writes to the record.
    DS_AutoMutex lock;
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext) {
        if (r->m_ID != id)
            continue;
        MemoryManager::Free(r->m_pBuffer);
        r->m_pBuffer = (uint8_t*)MemoryManager::Alloc((size_t)size, __FILE__, __LINE__, true);
        memcpy(r->m_pBuffer, bytes, (size_t)size);
        // For a login the size exceeds the received count: the count ends at the user name, while
        // the size also covers the password.
        r->m_BufferSize = size;
        r->m_BytesReceived = received;
        r->m_HttpStatus = status;
        // Set last, once the buffer, counts and status are in place.
        r->m_State = HTTP_STATE_COMPLETE;
        return true;
    }
    return false;
}

} // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(int kind, const char* caption, const char* text, const char* defaultText)
    : HTTP_REQ_CONTEXT(nullptr, 0, ResultOf(kind), nullptr, nullptr, false), m_pCaption(KZStrDup(caption)),
      m_pText(KZStrDup(text)), m_pDefault(KZStrDup(defaultText)), m_Kind(kind)
{
}

// Frees only the text copies; leaving the dialog list is the job of Done.
DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT()
{
    MemoryManager::Free(m_pCaption);
    MemoryManager::Free(m_pText);
    MemoryManager::Free(m_pDefault);
}

int DIALOG_REQ_CONTEXT::AddInputDialog(const char* caption, const char* prompt, const char* defaultText)
{
    return Queue(DIALOG_INPUT, caption, prompt, defaultText);
}

int DIALOG_REQ_CONTEXT::AddQuestionDialog(const char* caption, const char* question)
{
    return Queue(DIALOG_QUESTION, caption, question, nullptr);
}

int DIALOG_REQ_CONTEXT::AddMessageDialog(const char* caption, const char* message)
{
    return Queue(DIALOG_MESSAGE, caption, message, nullptr);
}

int DIALOG_REQ_CONTEXT::AddLoginDialog(const char* userName, const char* password)
{
    return Queue(DIALOG_LOGIN, userName, password, nullptr);
}

void DIALOG_REQ_CONTEXT::Kick()
{
    DIALOG_REQ_CONTEXT* oldest = g_pFirstDialog;
    if (!oldest)
        return;
    // New dialogs go in at the head, so the oldest is the tail: after queuing 5, 6 and 7 the list
    // reads 7, 6, 5 and 5 is shown.
    while (oldest->m_pNextDialog)
        oldest = oldest->m_pNextDialog;
    // Set before presenting, because a dialog can be answered inside Dialog_Present and the answer
    // is routed by this id.
    g_idDialog = oldest->m_ID;
    Dialog_Present(oldest);
}

int InputQuery::InputAsync(const char* caption, const char* prompt, const char* defaultText)
{
    return DIALOG_REQ_CONTEXT::AddInputDialog(caption, prompt, defaultText);
}

int InputQuery::QuestionAsync(const char* caption, const char* question)
{
    return DIALOG_REQ_CONTEXT::AddQuestionDialog(caption, question);
}

int InputQuery::ShowMessageASync(const char* caption, const char* message)
{
    return DIALOG_REQ_CONTEXT::AddMessageDialog(caption, message);
}

int InputQuery::LoginASync(const char* userName, const char* password)
{
    return DIALOG_REQ_CONTEXT::AddLoginDialog(userName, password);
}

void InputQuery::SetResult(int id, int status, const char* text)
{
    const char* t = text ? text : "";
    // Counts the terminator, so even a null text yields a one-byte body.
    const int size = (int)strlen(t) + 1;
    Complete(id, status, t, size, size);
}

void InputQuery::SetUserNamePassword(int id, int length, const char* text)
{
    std::string bytes = text ? text : "";
    const int size = (int)bytes.size() + 1;
    int status = length;
    // For "bob\npw" with length 3, size is 7, the separator at index 3 becomes a terminator and
    // the status is 4. With length 0 the separator stays and the status is 0.
    if (length > 0 && length < size) {
        bytes[(size_t)length] = 0; // the separator ends the user name
        status = length + 1;
    }
    Complete(id, status, bytes.c_str(), size, length);
}

void InputQueryHandleReturn(const char* text)
{
    // With no dialog showing the answer is dropped.
    if (g_idDialog < 0)
        return;
    InputQuery::SetResult(g_idDialog, text && *text ? 1 : 0, text);
    g_idDialog = -1;
}

void InputQueryQuestionHandleReturn(bool answer)
{
    if (g_idDialog >= 0) {
        // The digits matter: the callback parses this text into the event's "value".
        InputQuery::SetResult(g_idDialog, answer ? 1 : 0, answer ? "1" : "0");
        g_idDialog = -1;
    }
    g_QuestionReturn = answer;
}

// The answer goes out twice, as text in "result" and as a number in "value": "12abc" gives 12,
// "abc" gives 0.
int InputDialogASync(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    const std::string answer = AnswerText(ctx);
    *mapId = CreateDsMap(4, "id", (double)ctx->m_ID, (const char*)nullptr, "result", 0.0, answer.c_str(), "value",
                         strtod(answer.c_str(), nullptr), (const char*)nullptr, "status", (double)ctx->m_HttpStatus,
                         (const char*)nullptr);
    return Done(ctx);
}

int QuestionDialogASync(HTTP_REQ_CONTEXT* ctx, void* userData, int* mapId)
{
    return InputDialogASync(ctx, userData, mapId);
}

int MessageDialogASync(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    *mapId = CreateDsMap(2, "id", (double)ctx->m_ID, (const char*)nullptr, "status", (double)ctx->m_HttpStatus,
                         (const char*)nullptr);
    // Comes after the map is built, since it may present the next dialog before returning.
    return Done(ctx);
}

int LoginDialogASync(HTTP_REQ_CONTEXT* ctx, void*, int* mapId)
{
    const std::string user = AnswerText(ctx);
    // The password follows the user name's terminator, when the buffer holds one.
    std::string password;
    // For "bob" the password starts at index 4. An empty user name gives 1, just past the
    // separator left in place.
    const size_t start = user.size() + 1;
    // Fails when there was no separator: "bob" alone has size 4, so the password stays empty.
    if (ctx->m_pBuffer && start < (size_t)ctx->m_BufferSize)
        password.assign((const char*)ctx->m_pBuffer + start,
                        strnlen((const char*)ctx->m_pBuffer + start, (size_t)ctx->m_BufferSize - start));
    *mapId = CreateDsMap(4, "id", (double)ctx->m_ID, (const char*)nullptr, "username", 0.0, user.c_str(), "password",
                         0.0, password.c_str(), "status", (double)ctx->m_HttpStatus, (const char*)nullptr);
    return Done(ctx);
}
