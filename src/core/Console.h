// The runner's consoles: init_csol for start-up progress (silent unless "-debugoutput"),
// dbg_csol for diagnostics and rel_csol for errors (both standard output).
#pragma once

#include <cstdarg>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool Create(const wchar_t* title, bool show) = 0;
    virtual void Output(const char* fmt, ...) __attribute__((format(printf, 2, 3))) = 0;
};

// Writes to standard output, and to the debugger while it asks for output.
struct TConsole : tagIConsole {
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char* fmt, ...) override __attribute__((format(printf, 2, 3)));
};

// Swallows everything.
struct DummyConsole : tagIConsole {
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char*, ...) override {}
};

// Accumulates text in a growing memory block (used to build error reports).
struct TErrStreamConsole : tagIConsole {
    TErrStreamConsole();
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;
    bool Create(const wchar_t*, bool) override { return true; }
    void Output(const char* fmt, ...) override __attribute__((format(printf, 2, 3)));
    int m_capacity;
    char* m_pText;
};

extern tagIConsole* init_csol;
extern tagIConsole* dbg_csol;
extern tagIConsole* rel_csol;
// Set while the debugger asks for console output; TConsole then copies each text to it.
extern bool g_bSendDebuggerOutput;
// Where that output goes: the debugger link installs it at start-up.
void Console_SetDebuggerOutput(void (*output)(const char* text));

// Makes init_csol print like dbg_csol (true, for "-debugoutput") or stay silent (false).
void Console_SetInitOutput(bool on);
