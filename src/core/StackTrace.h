// The stack-trace chain of compiled code: every compiled event or script links a record at the
// head while it runs and stores the line of each statement; error reports print the chain.
// Shared by the runner and the compiled project.
#pragma once

struct SKZStackTrace {
    SKZStackTrace* next;
    const char* name;
    int line; // negative: no line

    // Links this record at the head of the chain.
    SKZStackTrace(const char* n, int l) : next(s_pStart), name(n), line(l) { s_pStart = this; }
    // Unlinks it again (also when an exception passes through the function).
    ~SKZStackTrace() { s_pStart = next; }
    SKZStackTrace(const SKZStackTrace&) = delete;
    SKZStackTrace& operator=(const SKZStackTrace&) = delete;

    // The innermost running compiled function.
    static SKZStackTrace* s_pStart;
};

// The chain head the error report reads (the project hands its address over at load).
extern SKZStackTrace** g_ppKZStackTrace;
