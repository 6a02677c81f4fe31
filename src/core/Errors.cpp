// Script errors. KZError formats a fatal error and hands it to Error_Show_Action, which builds
// the report of the running event and object and the stack-trace chain (innermost first);
// Error_Show shows it in the error window, logs it on the release console, records it as the
// last error and, when fatal, ends the run at the end of the frame. KZError then exits with
// code 1, unless the game was launched from the development player, where only the game ends.

#include "core/Errors.h"

#include "core/Console.h"
#include "core/MemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool g_fSuppressErrors = false;
bool Code_Error_Occured = false;
bool aborterror = false;
RefString* Display_Error_Message = nullptr;
bool Display_Error_Occurred = false;
RefString* Code_Error_String = nullptr;
bool option_aborterrors = false;
bool option_displayerrors = true;
bool g_fNoErrorWindow = false;
bool g_bLaunchedFromPlayer = false;

SKZStackTrace* SKZStackTrace::s_pStart = nullptr;
SKZStackTrace** g_ppKZStackTrace = &SKZStackTrace::s_pStart;

Code_Error ErrorForm;

namespace {

constexpr int TEXT_LIMIT = 1024;     // KZError and KZprintf texts (1023 bytes and terminator)
constexpr int MESSAGE_LIMIT = 32768; // the message part of a report
constexpr int RULE = 92;             // width of the report's rules
constexpr int CONSOLE_PIECE = 16000; // below the error stream console's formatting limit

KZErrorCapture* s_pCapture = nullptr;
SErrorHooks s_hooks;
// Stands for the game loop's room change until the hooks name it.
int s_newRoom = 0;

int& NewRoom() { return s_hooks.pNewRoom ? *s_hooks.pNewRoom : s_newRoom; }

void Rule(TErrStreamConsole& out, char c)
{
    char line[RULE + 2];
    memset(line, c, RULE);
    line[RULE] = '\n';
    line[RULE + 1] = 0;
    out.Output("%s", line);
}

// Writes a long text in pieces the console formats whole.
void OutputLong(TErrStreamConsole& out, const char* text)
{
    size_t n = strlen(text);
    for (size_t at = 0; at < n; at += CONSOLE_PIECE) {
        int piece = (int)(n - at < (size_t)CONSOLE_PIECE ? n - at : CONSOLE_PIECE);
        out.Output("%.*s", piece, text + at);
    }
}

} // namespace

void Error_SetHooks(const SErrorHooks& hooks) { s_hooks = hooks; }

// ---- KZError and KZprintf ----

void KZError(const char* fmt, ...)
{
    char text[TEXT_LIMIT];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (g_fSuppressErrors) {
        // The first suppressed error's text is kept for whoever reports it afterwards.
        if (!Code_Error_Occured) {
            if (Code_Error_String)
                Code_Error_String->dec();
            Code_Error_String = new RefString(text);
        }
        Code_Error_Occured = true;
        if (s_pCapture)
            s_pCapture->Record(text);
        return;
    }
    Error_Show_Action(text, true);
    if (!g_bLaunchedFromPlayer)
        exit(1);
    if (s_hooks.endGame)
        s_hooks.endGame();
}

void KZprintf(const char* fmt, ...)
{
    char text[TEXT_LIMIT];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    dbg_csol->Output("%s", text);
}

// ---- The report ----

void Error_Show_Action(const char* message, bool fatal)
{
    if (!message)
        message = "";
    const char* prefix = fatal ? "FATAL " : "";
    SErrorContext where;
    if (s_hooks.context)
        s_hooks.context(&where);
    int action = where.actionIndex + 1;
    // The interpreter's running frame names the block and, with a line table, the line.
    const char* block = where.block ? where.block : "";
    if (where.running && strncmp(block, "qsl_Object", 10) == 0) {
        const char* digits = block + strlen(block);
        while (digits > block && digits[-1] >= '0' && digits[-1] <= '9')
            --digits;
        if (*digits)
            action = atoi(digits);
    }

    TErrStreamConsole trace;
    Rule(trace, '-');
    for (SKZStackTrace* r = g_ppKZStackTrace ? *g_ppKZStackTrace : nullptr; r; r = r->next) {
        const char* name = r->name ? r->name : "";
        if (r->line >= 0)
            trace.Output("called from - %s (line %d)\n", name, r->line);
        else
            trace.Output("called from - %s\n", name);
    }

    char* text = (char*)MemoryManager::Alloc(MESSAGE_LIMIT, __FILE__, __LINE__, false);
    if (where.eventType == 100000) {
        snprintf(text, MESSAGE_LIMIT, "%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                 action, where.eventNumber, where.ownerName, message);
    } else if (where.eventType == -1) {
        snprintf(text, MESSAGE_LIMIT, "%s%s\n\n\n%s\n",
                 where.fragmentShader ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                      : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ",
                 where.shaderName ? where.shaderName : "", message);
    } else {
        snprintf(text, MESSAGE_LIMIT, "%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix, action,
                 where.eventName, where.ownerName, message);
    }

    TErrStreamConsole report;
    Rule(report, '#');
    OutputLong(report, text);
    report.Output("\n");
    if (where.running && where.hasLine)
        report.Output(" at %s (line %d) - %s\n", where.file ? where.file : block, where.line, where.lineText);
    else if (where.running)
        report.Output("at %s\n", block);
    MemoryManager::Free(where.file);
    Rule(report, '#');
    OutputLong(report, trace.m_pText);
    MemoryManager::Free(text);

    if (!aborterror)
        Error_Show(report.m_pText, fatal);
}

void Error_Show(const char* text, bool fatal)
{
    if (aborterror)
        return;
    if (!text)
        text = "";
    if (s_pCapture)
        s_pCapture->Record(text);
    if (option_aborterrors)
        fatal = true;
    if (!g_fNoErrorWindow && option_displayerrors) {
        // Leaving full screen has no effect on this platform.
        if (fatal)
            ShowForm(text, false);
        else if (ShowForm(text, true))
            fatal = true; // every error shown in the window ends the game here
    }
    if (s_hooks.clearInput)
        s_hooks.clearInput();
    RefString* old = Display_Error_Message;
    Display_Error_Message = new RefString(text);
    if (old)
        old->dec();
    if (!g_fSuppressErrors)
        rel_csol->Output("ERROR!!! :: %s\n", text);
    Display_Error_Occurred = true;
    if (fatal) {
        aborterror = true;
        NewRoom() = -400;
    }
}

// ---- The error window ----

bool ShowForm(const char* text, bool canContinue)
{
    size_t n = strlen(text);
    size_t cap = 2 * n + 256;
    char* out = (char*)MemoryManager::Alloc(cap, __FILE__, __LINE__, false);
    size_t len = 0;
    auto put = [&](const char* s, size_t k) {
        if (len + k > cap - 1)
            k = cap - 1 - len;
        memcpy(out + len, s, k);
        len += k;
    };
    put("\r\n", 2);
    char rule[43];
    memset(rule, '_', sizeof rule);
    put(rule, sizeof rule);
    put("\r\n", 2);
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            put("\r\n", 2);
            // A CR LF pair (or two breaks in a row) counts as one.
            if (i + 1 < n && (text[i + 1] == '\r' || text[i + 1] == '\n'))
                ++i;
        } else if (c == '\t') {
            put("       ", 7);
        } else {
            put(&c, 1);
        }
    }
    out[len] = 0;

    MemoryManager::Free(ErrorForm.m_pText);
    ErrorForm.m_pText = out;
    ErrorForm.m_canContinue = canContinue;
    return (s_hooks.showForm ? s_hooks.showForm(text) : ErrorForm.Show()) == 1;
}

int Code_Error::Show()
{
    ShowMessage(m_pText ? m_pText : "");
    return 1;
}

void ShowMessage(const char* text)
{
    // The window system's box titled with the window caption, or the message in the game
    // window; where neither can show it, the log.
    if (s_hooks.showMessage && s_hooks.showMessage(text))
        return;
    fprintf(stderr, "Craftloom: %s\n", text ? text : "");
    fflush(stderr);
}

// ---- Test support ----

KZErrorCapture::KZErrorCapture()
    : m_pOuter(s_pCapture), m_suppress(g_fSuppressErrors), m_codeError(Code_Error_Occured), m_abort(aborterror),
      m_noWindow(g_fNoErrorWindow), m_occurred(Display_Error_Occurred), m_newRoom(NewRoom())
{
    m_text[0] = 0;
    s_pCapture = this;
    g_fSuppressErrors = true;
    g_fNoErrorWindow = true;
    Code_Error_Occured = false;
}

KZErrorCapture::~KZErrorCapture()
{
    s_pCapture = m_pOuter;
    g_fSuppressErrors = m_suppress;
    Code_Error_Occured = m_codeError;
    aborterror = m_abort;
    g_fNoErrorWindow = m_noWindow;
    Display_Error_Occurred = m_occurred;
    NewRoom() = m_newRoom;
}

void KZErrorCapture::Clear()
{
    m_count = 0;
    m_text[0] = 0;
}

void KZErrorCapture::Record(const char* text)
{
    snprintf(m_text, sizeof m_text, "%s", text);
    ++m_count;
}
