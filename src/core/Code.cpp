// Code blocks: construction from the code tables (native binding, or a bytecode record that
// the loader reads), the chain of all blocks, the code-entry table, execution and the report
// of code errors.

#include "core/Code.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/Hooks.h"
#include "core/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <string>

CCode* g_pFirstCode = nullptr;
int g_TotalCodeBlocks = 0;
CCode** g_ppCodeEntries = nullptr;
int g_nCodeCurrEntry = 0;
int g_nCodeEntries = 0;
bool Argument_Relative = false;

namespace {

SCodeHooks s_hooks;

} // namespace

void Code_SetHooks(const SCodeHooks& hooks) { s_hooks = hooks; }

// The block must not be null. Without an installed hook the answer is false even if m_pVM is set.
bool Code_HasBytecode(const CCode* code) { return code->m_pVM && s_hooks.hasBytecode && s_hooks.hasBytecode(code); }

CCode::CCode(int codeIndex, bool flag) : m_CodeIndex(codeIndex)
{
    // Clears the value first, as the destructor frees it for blocks of every kind.
    RV_Clear(&m_value);
    // Native mode is tested first, so with both mode flags set the block takes a binding and no
    // bytecode is loaded.
    if (g_fKZC) {
        // The loader checks every code index of the data file against the table.
        m_pBinding = Code_GetBinding(codeIndex);
        if (m_pBinding)
            m_pName = m_pBinding->name;
    } else if (g_fCompiledToVM && codeIndex >= 0 && codeIndex < g_nKZCode && g_ppKZCode) {
        if (s_hooks.load)
            s_hooks.load(this, codeIndex);
        else
            Hook_Missing("Code_SetHooks (bytecode from the data file)");
    }
    // Set after the load hook has run, so a kind written by the loader would be replaced: 1
    // without the flag, 2 with it.
    m_kind = 1 + (flag ? 1 : 0);
    m_compiled = true;
    if (codeIndex >= 0) {
        // Pushed at the head, so the chain runs from newest to oldest. Blocks with a negative
        // index stay out, and m_inChain remembers that for the destructor.
        m_pNext = g_pFirstCode;
        g_pFirstCode = this;
        ++g_TotalCodeBlocks;
        m_inChain = true;
    }
}

CCode::~CCode()
{
    if (!m_kept && m_inChain) {
        // Walks the addresses of the links rather than the blocks, so the head needs no special
        // case: in C, B, A, removing B makes C's m_pNext point to A.
        for (CCode** link = &g_pFirstCode; *link; link = &(*link)->m_pNext) {
            if (*link == this) {
                *link = m_pNext;
                --g_TotalCodeBlocks;
                break;
            }
        }
    }
    if ((m_pVM || m_pVMDebugInfo) && s_hooks.release)
        s_hooks.release(this);
    FREE_RValue(&m_value);
}

int Code_CreateEntry(int codeIndex, bool flag)
{
    if (g_nCodeCurrEntry >= g_nCodeEntries) {
        // Grows by half, rounded up: 10 entries become 15 and 1 becomes 2. An empty table starts
        // with the number of code blocks in the project.
        int grown = g_nCodeEntries > 0 ? (3 * g_nCodeEntries + 1) / 2 : g_nKZCode;
        // NOTE: a table that would not grow (no code entries declared) still takes one more.
        if (grown <= g_nCodeCurrEntry)
            grown = g_nCodeCurrEntry + 1;
        if (!MemoryManager::SetLength((void**)&g_ppCodeEntries, sizeof(CCode*) * (size_t)grown, __FILE__, __LINE__))
            return -1;
        // Raised only after the allocation succeeded; on failure the old capacity still stands and
        // no entry number is used up.
        g_nCodeEntries = grown;
    }
    CCode* code = nullptr;
    if (codeIndex != -1 && (g_fKZC || g_fCompiledToVM))
        code = new CCode(codeIndex, flag);
    // A null block takes up a number too, so later entries keep their positions.
    g_ppCodeEntries[g_nCodeCurrEntry] = code;
    return g_nCodeCurrEntry++;
}

// Bounded by the entries used, not those allocated, because slots past the used count have not
// been filled.
CCode* Code_GetEntry(int n) { return n >= 0 && n < g_nCodeCurrEntry ? g_ppCodeEntries[n] : nullptr; }

bool ExecuteIt(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg, int argc, RValue* args)
{
    // Lets Code_Report_Error record the first error of this run; a nested run clears the flag as
    // well.
    Code_Error_Occured = false;
    switch (code->m_kind) {
    case 1:
    case 2:
        // A binding wins over bytecode, even when it holds no function: the block then does
        // nothing. Compiled functions receive neither result nor arguments.
        if (code->m_pBinding) {
            if (code->m_pBinding->function)
                code->m_pBinding->function(self, other);
        } else if (code->m_pVM && s_hooks.run) {
            // The run hook itself passes over empty bytecode: one call instead of two per run.
            s_hooks.run(code, self, other, result, arg, argc, args);
        } else if (code->m_pVM) {
            Hook_Missing("Code_SetHooks (bytecode runs in the interpreter)");
        }
        break;
    case 3:
        if (result) {
            // The old content of result is released before the copy overwrites it.
            FREE_RValue(result);
            COPY_RValue(result, &code->m_value);
        }
        break;
    default:
        break;
    }
    // True means the block was not null, not that something ran or that it ran without error.
    return true;
}

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg)
{
    return code ? ExecuteIt(self, other, code, result, arg) : false;
}

bool Code_Execute_Special(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg, int argc,
                          RValue* args)
{
    return code ? ExecuteIt(self, other, code, result, arg, argc, args) : false;
}

bool Code_Main_GET_Argument_Relative() { return Argument_Relative; }

void Code_Main_SET_Argument_Relative(int v) { Argument_Relative = v == 1; }

void FINALIZE_Code_Main() {}

void Code_Report_Error(CCode* code, int position, const char* message)
{
    if (Code_Error_Occured)
        return;
    Code_Error_Occured = true;
    if (Code_Error_String) {
        Code_Error_String->dec();
        Code_Error_String = nullptr;
    }
    const char* text = code && code->GetText() ? code->GetText() : "";
    if (!message)
        message = "";
    int length = (int)strlen(text);
    // Clamps the position to the text, so the scans below stay inside it.
    int pos = position < 0 ? 0 : (position > length ? length : position);
    int line = 1, lineStart = 0;
    for (int i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    int column = 0;
    for (int i = lineStart; i < pos; ++i)
        if (text[i] != '\r')
            ++column;
    const char* lineEnd = strchr(text + lineStart, '\n');
    std::string lineText(text + lineStart, lineEnd ? (size_t)(lineEnd - text - lineStart) : strlen(text + lineStart));
    int n;
    std::string report;
    // The first pass writes nothing and only measures; the second prints into a string of that
    // size, with one more byte of room for the terminator.
    for (int pass = 0; pass < 2; ++pass) {
        char* out = pass ? report.data() : nullptr;
        size_t room = pass ? report.size() + 1 : 0;
        if (code && code->m_kind == 1)
            n = snprintf(out, room, "Error in code at line %d:\n   %s\n\nat position %d: %s", line, lineText.c_str(), column + 1, message);
        else
            n = snprintf(out, room, "Error in expression: %s\n position %d: %s", text, column + 1, message);
        if (!pass)
            report.resize(n > 0 ? (size_t)n : 0);
    }
    Code_Error_String = new RefString(report.c_str());
}
