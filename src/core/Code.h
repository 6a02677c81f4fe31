// Code blocks: what an event, a creation code, a script or a global initialiser runs. In
// native-code mode a block is the compiled function found by its code index in the project's
// code table; in bytecode mode it carries bytecode for the interpreter; a block can also hold a
// constant. Blocks made for rooms are numbered in the code-entry table. Shared by the runner
// and the compiled project.
#pragma once

#include "core/CodeTables.h"
#include "core/RValue.h"

#include <cstdint>

class VMBuffer;

class CCode {
public:
    // The block of a code index (flag: kind 2 instead of 1). A block with an index of 0 or more
    // joins the chain of all blocks.
    CCode(int codeIndex, bool flag);
    // Leaves the chain unless kept.
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    // The source text (empty in native mode).
    const char* GetText() const { return m_pText; }

    CCode* m_pNext = nullptr;
    int32_t m_kind = 1;         // 1 or 2 code, 3 a constant value
    bool m_compiled = false;
    const char* m_pText = "";
    RValue m_value;             // the constant of a kind-3 block
    VMBuffer* m_pVM = nullptr;  // bytecode (bytecode mode)
    VMBuffer* m_pVMDebugInfo = nullptr;
    const char* m_pSource = "";
    const char* m_pName = nullptr;
    int32_t m_CodeIndex;
    SCodeBinding* m_pBinding = nullptr; // native mode: the compiled function
    bool m_kept = false;        // the destructor leaves the chain and the count alone
    int32_t m_recordWord = 0;   // from a code record with sub-functions: its fifth word
    int32_t m_locals = 0;
    int32_t m_args = 0;

private:
    bool m_inChain = false;
};

// The chain of all blocks and its length.
extern CCode* g_pFirstCode;
extern int g_TotalCodeBlocks;
// The code-entry table: blocks by entry number, entries used and entries allocated.
extern CCode** g_ppCodeEntries;
extern int g_nCodeCurrEntry;
extern int g_nCodeEntries;
// Read by the positional actions: positions are relative to the instance.
extern bool Argument_Relative;

// A new entry holding the block of codeIndex (null for -1 or outside both code modes); its
// entry number, or -1 when the table cannot grow.
int Code_CreateEntry(int codeIndex, bool flag);
// The block of entry n, null outside the table.
CCode* Code_GetEntry(int n);
// Runs a block on self and other: its compiled function, its bytecode, or its constant into
// result. False for a null block.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg);
// The same with argc arguments (the interpreter's entry for scripts).
bool Code_Execute_Special(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg, int argc,
                          RValue* args);
// What both run; bytecode gets the arguments.
bool ExecuteIt(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg, int argc = 0,
               RValue* args = nullptr);
// The relative flag of the positional actions; the setter takes 1 as true.
bool Code_Main_GET_Argument_Relative();
void Code_Main_SET_Argument_Relative(int v);
// Nothing to do.
void FINALIZE_Code_Main();

// What code blocks need from the layers above, installed at start-up: bytecode comes from the
// data file and runs in the interpreter. Without them a block has no bytecode.
struct SCodeHooks {
    // Gives the block of a code index its bytecode and debug records from the data file.
    void (*load)(CCode* code, int codeIndex) = nullptr;
    // Frees the block's bytecode and debug records.
    void (*release)(CCode* code) = nullptr;
    // True when the block's bytecode is not empty.
    bool (*hasBytecode)(const CCode* code) = nullptr;
    // Runs the block's bytecode (argc arguments in args); nothing when it is empty.
    void (*run)(CCode* code, CInstance* self, CInstance* other, RValue* result, int arg, int argc, RValue* args) = nullptr;
};
// Installs the hooks (a copy is kept).
void Code_SetHooks(const SCodeHooks& hooks);
// True when the block has bytecode to run.
bool Code_HasBytecode(const CCode* code);
// True when Code_Execute runs the block through the run hook (the bytecode may be empty): code
// with bytecode and no compiled binding. Only the load hook gives a block bytecode, and it is
// installed with the run hook.
inline bool Code_RunsBytecode(const CCode* code)
{
    return code && code->m_pVM && !code->m_pBinding && (code->m_kind == 1 || code->m_kind == 2);
}

// The compiled function a block runs (code of kind 1 or 2 with a binding to a function), null
// for any other block: the caller may call it directly, as Code_Execute would.
inline PFUNC_KZCEvent Code_CompiledFunction(const CCode* code)
{
    return code && code->m_pBinding && (code->m_kind == 1 || code->m_kind == 2) ? code->m_pBinding->function
                                                                                 : nullptr;
}

// Records a code or compile error at a byte position of a block's text in Code_Error_String
// (only the first error until Code_Error_Occured is cleared).
void Code_Report_Error(CCode* code, int position, const char* message);
