// The bytecode of code blocks from the data file: a block's code record (its name, its
// bytecode and the counts of locals and arguments) and, from the debug side file, its source
// text and line table.

#include "gameloop/CodeLoad.h"

#include "core/Code.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "platform/DataFile.h"
#include "gameloop/GameFile.h"
#include "vm/VMBuffer.h"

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

void Code_LoadBytecode(CCode* code, int codeIndex)
{
    if (!LoadRecord(code, codeIndex))
        rel_csol->Output("ERROR: code entry %d lies outside the data file\n", codeIndex);
    LoadDebugRecords(code, codeIndex);
}
