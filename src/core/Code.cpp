// Code blocks: construction from the code tables (native binding or bytecode record), the
// chain of all blocks, the code-entry table, execution and the report of code errors.

#include "core/Code.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/DataFile.h"
#include "gameloop/GameFile.h"
#include "vm/Profiler.h"
#include "vm/VM.h"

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

// Reads the bytecode record of codeIndex; false (no code) when it does not lie inside the file.
bool LoadRecord(CCode* code, int codeIndex)
{
    uint32_t off = (uint32_t)Code_TableWord(g_ppKZCode, codeIndex);
    const uint8_t* rec = WAD_At(off, g_subFunctionsOption ? 20 : 8);
    if (!rec)
        return false;
    uint32_t nameOff = (uint32_t)WAD_Int(rec);
    int32_t length = WAD_Int(rec + 4);
    if (length < 0)
        return false;
    const uint8_t* start;
    int32_t third = 0;
    if (g_subFunctionsOption) {
        third = WAD_Int(rec + 8);
        // The bytecode offset counts from the word that holds it.
        int64_t at = (int64_t)off + 12 + WAD_Int(rec + 12);
        if (at <= 0 || at > UINT32_MAX)
            return false;
        start = WAD_At((uint32_t)at, (uint32_t)length);
        code->m_recordWord = WAD_Int(rec + 16);
        code->m_locals = third & 0xFFFF;
        code->m_args = (third >> 16) & 0xFFFF;
    } else {
        start = WAD_At(off + 8, (uint32_t)length);
        if (start && length >= 4)
            third = WAD_Int(rec + 8);
    }
    if (!start)
        return false;
    code->m_pName = nameOff ? WAD_Text(nameOff) : nullptr;
    code->m_pVM = new VMBuffer();
    code->m_pVM->m_size = length;
    code->m_pVM->m_numLocalVarsUsed = third & 0xFFFF;
    code->m_pVM->m_numArguments = (third >> 16) & 0xFFFF;
    code->m_pVM->m_pBuffer = start;
    return true;
}

// The block's source text and line table from the debug side file, when it has them.
void LoadDebugRecords(CCode* code, int codeIndex)
{
    if (const uint8_t* entry = DebugFile_Entry(g_ppDebugScript, g_DebugScriptCount, codeIndex)) {
        if (const char* text = DebugFile_Text((uint32_t)(entry - g_pDEBUGBaseAddress))) {
            code->m_pText = text;
            code->m_pSource = text;
        }
    }
    const uint8_t* entry = DebugFile_Entry(g_ppDebugInfo, g_DebugInfoCount, codeIndex);
    const uint32_t at = entry ? (uint32_t)(entry - g_pDEBUGBaseAddress) : 0;
    const uint8_t* head = DebugFile_At(at, 4);
    if (!head)
        return;
    uint32_t words = (uint32_t)WAD_Int(head);
    const uint8_t* records = DebugFile_At(at + 4u, (uint64_t)words * 4);
    if (!records || words == 0 || words > INT32_MAX / 4)
        return;
    code->m_pVMDebugInfo = new VMBuffer();
    code->m_pVMDebugInfo->m_size = (int32_t)(words * 4);
    code->m_pVMDebugInfo->m_pBuffer = records;
}

} // namespace

CCode::CCode(int codeIndex, bool flag) : m_CodeIndex(codeIndex)
{
    RV_Clear(&m_value);
    if (g_fKZC) {
        // The loader checks every code index of the data file against the table.
        m_pBinding = Code_GetBinding(codeIndex);
        if (m_pBinding)
            m_pName = m_pBinding->name;
    } else if (g_fCompiledToVM && codeIndex >= 0 && codeIndex < g_nKZCode && g_ppKZCode) {
        if (!LoadRecord(this, codeIndex))
            rel_csol->Output("ERROR: code entry %d lies outside the data file\n", codeIndex);
        LoadDebugRecords(this, codeIndex);
    }
    m_kind = 1 + (flag ? 1 : 0);
    m_compiled = true;
    if (codeIndex >= 0) {
        m_pNext = g_pFirstCode;
        g_pFirstCode = this;
        ++g_TotalCodeBlocks;
        m_inChain = true;
    }
}

CCode::~CCode()
{
    if (!m_kept && m_inChain) {
        for (CCode** link = &g_pFirstCode; *link; link = &(*link)->m_pNext) {
            if (*link == this) {
                *link = m_pNext;
                --g_TotalCodeBlocks;
                break;
            }
        }
    }
    delete m_pVM;
    delete m_pVMDebugInfo;
    FREE_RValue(&m_value);
}

int Code_CreateEntry(int codeIndex, bool flag)
{
    if (g_nCodeCurrEntry >= g_nCodeEntries) {
        int grown = g_nCodeEntries > 0 ? (3 * g_nCodeEntries + 1) / 2 : g_nKZCode;
        // NOTE: a table that would not grow (no code entries declared) still takes one more.
        if (grown <= g_nCodeCurrEntry)
            grown = g_nCodeCurrEntry + 1;
        if (!MemoryManager::SetLength((void**)&g_ppCodeEntries, sizeof(CCode*) * (size_t)grown, __FILE__, __LINE__))
            return -1;
        g_nCodeEntries = grown;
    }
    CCode* code = nullptr;
    if (codeIndex != -1 && (g_fKZC || g_fCompiledToVM))
        code = new CCode(codeIndex, flag);
    g_ppCodeEntries[g_nCodeCurrEntry] = code;
    return g_nCodeCurrEntry++;
}

CCode* Code_GetEntry(int n) { return n >= 0 && n < g_nCodeCurrEntry ? g_ppCodeEntries[n] : nullptr; }

bool ExecuteIt(CInstance* self, CInstance* other, CCode* code, RValue* result, int arg, int argc, RValue* args)
{
    Code_Error_Occured = false;
    switch (code->m_kind) {
    case 1:
    case 2:
        if (code->m_pBinding) {
            if (code->m_pBinding->function)
                code->m_pBinding->function(self, other);
        } else if (code->m_pVM && code->m_pVM->m_size > 0) {
            if (g_bProfile)
                g_Profiler.Push(1, code->m_CodeIndex);
            VM::Exec(code, reinterpret_cast<KZObjectBase*>(self), reinterpret_cast<KZObjectBase*>(other), result,
                     nullptr, argc, args, arg, nullptr);
            if (g_bProfile)
                g_Profiler.Pop();
        }
        break;
    case 3:
        if (result) {
            FREE_RValue(result);
            COPY_RValue(result, &code->m_value);
        }
        break;
    default:
        break;
    }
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
