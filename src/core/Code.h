// Code blocks: the code modes and the binding of a code block to a compiled function.
// TODO(issue 4): placeholder until code blocks exist; only what the function table needs.
#pragma once

class CInstance;
struct KZRValue;

// Native-code mode (every code block is a compiled function), the mode of this build.
extern bool g_fKZC;
// Bytecode mode.
extern bool g_fCompiledToVM;

// A compiled event or creation code.
typedef void (*PFUNC_KZCEvent)(CInstance* self, CInstance* other);
// A compiled script: fills result and returns it.
typedef KZRValue& (*PFUNC_KZCScript)(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args);

// One entry of the project's code table: the function's name and the function (scripts are
// stored cast to the event type and called as PFUNC_KZCScript).
struct SCodeBinding {
    const char* name;
    PFUNC_KZCEvent function;
};
