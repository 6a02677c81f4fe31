// The runner's consoles. Diagnostics and errors go to one console that writes to standard
// output (and to the debugger while it asks); start-up progress is silent unless asked for; the
// error report is assembled in a growing memory block.
#include "core/Console.h"

#include "core/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace {

// NOTE: the consoles are constant-initialised and never destroyed, so any static initialiser or
// destructor of another module may print through the console pointers.
template <class T>
union Immortal {
    T value;
    constexpr Immortal() : value() {}
    ~Immortal() {}
};

constinit Immortal<TConsole> _dbg_csol;
constinit Immortal<DummyConsole> g_dummyConsole;
void (*s_debuggerOutput)(const char* text) = nullptr;

} // namespace

tagIConsole* init_csol = &g_dummyConsole.value;
tagIConsole* dbg_csol = &_dbg_csol.value;
tagIConsole* rel_csol = &_dbg_csol.value;
bool g_bSendDebuggerOutput = false;

void Console_SetDebuggerOutput(void (*output)(const char* text)) { s_debuggerOutput = output; }

void Console_SetInitOutput(bool on)
{
    init_csol = on ? dbg_csol : &g_dummyConsole.value;
}

void TConsole::Output(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    if (g_bSendDebuggerOutput && s_debuggerOutput) {
        va_list copy;
        va_copy(copy, args);
        char text[4096];
        vsnprintf(text, sizeof text, fmt, copy);
        va_end(copy);
        s_debuggerOutput(text);
    }
    vprintf(fmt, args);
    va_end(args);
}

static constexpr int kErrStreamStart = 102400;

TErrStreamConsole::TErrStreamConsole()
    : m_capacity(kErrStreamStart),
      m_pText(static_cast<char*>(KZ_ALLOC(kErrStreamStart, false)))
{
    if (m_pText)
        m_pText[0] = '\0';
    else
        m_capacity = 0;
}

TErrStreamConsole::~TErrStreamConsole()
{
    MemoryManager::Free(m_pText);
}

void TErrStreamConsole::Output(const char* fmt, ...)
{
    char text[16384];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);

    int added = (int)strlen(text);
    int used = m_pText ? (int)strlen(m_pText) : 0;
    if (used + added + 2 >= m_capacity) {
        int capacity = m_capacity + added + 1024;
        char* grown = static_cast<char*>(KZ_REALLOC(m_pText, (size_t)capacity));
        // Without room the text is dropped; what was collected so far is kept.
        if (!grown)
            return;
        if (!m_pText)
            grown[0] = '\0';
        m_pText = grown;
        m_capacity = capacity;
    }
    memcpy(m_pText + used, text, (size_t)added + 1);
}
