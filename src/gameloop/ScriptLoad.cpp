// The script chunk: each record names a script and gives its code index (native code or
// bytecode) or, for games of neither, its source text; the sub-functions of the code table
// follow as scripts of their own.

#include "gameloop/ScriptLoad.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "platform/DataFile.h"

// A record is two 32-bit words: the name's offset, then either a code index or the offset of the
// source text. False means a nonzero offset led to no text; offset 0 is accepted and leaves that
// part empty.
bool CScript::LoadFromChunk(const uint8_t* record)
{
    Clear();
    uint32_t nameOff = (uint32_t)WAD_Int(record);
    int32_t second = WAD_Int(record + 4);
    m_pName = nameOff ? WAD_Text(nameOff) : nullptr;
    if (nameOff && !m_pName)
        return false;
    // With either flag set the second word is kept as a plain number and never looked up as an
    // offset.
    if (g_fKZC || g_fCompiledToVM) {
        m_codeIndex = second;
        return true;
    }
    const char* text = WAD_Text((uint32_t)second);
    if (second != 0 && !text)
        return false;
    m_pText = KZStrDup(text);
    return true;
}

bool Script_Load(const uint8_t* body, int length, const uint8_t* base)
{
    Script_Free();
    // The WAD helpers take bare offsets, so base has to be the loaded file's own start. The four
    // bytes are the count word.
    if (!body || length < 4 || base != g_pWADBaseAddress || body < g_pWADBaseAddress || body + length > g_pWADEndAddress) {
        rel_csol->Output("ERROR: script chunk outside the data file\n");
        return false;
    }
    int32_t count = WAD_Int(body);
    // Dividing the length avoids the overflow that multiplying a huge count by 4 could cause. A
    // length of 12 leaves room for (12 - 4) / 4 = 2 offsets.
    if (count < 0 || count > (length - 4) / 4) {
        rel_csol->Output("ERROR: script count %d does not fit the script chunk\n", count);
        return false;
    }
    int subs = g_numSubFunctions > 0 && g_pSubFunctions ? g_numSubFunctions : 0;
    int total = count + subs;
    if (total > 0) {
        Script_Main_scripts = (CScript**)MemoryManager::Alloc(sizeof(CScript*) * (size_t)total, __FILE__, __LINE__, true);
        Script_Main_names = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)total, __FILE__, __LINE__, true);
        if (!Script_Main_scripts || !Script_Main_names) {
            Script_Free();
            return false;
        }
    }
    Script_Main_number = Script_Main_items = total;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        // An unused entry still takes up slot i, so the scripts after it keep their numbers.
        if (off == 0)
            continue;
        const uint8_t* record = WAD_At(off, 8);
        auto* script = new CScript("");
        if (!record || !script->LoadFromChunk(record)) {
            // A malformed chunk stops the load.
            rel_csol->Output("ERROR: script %d: record outside the data file\n", i);
            // The script is not in the table yet, so it is deleted separately before the table is
            // emptied.
            delete script;
            Script_Free();
            return false;
        }
        Script_Main_scripts[i] = script;
        Script_Main_names[i] = KZStrDup(script->m_pName);
    }
    // Sub-functions are numbered after the chunk's entries, unused ones included: with a count of
    // 10, sub-function 0 becomes script 10.
    for (int i = 0; i < subs; ++i) {
        const SSubFunction& f = g_pSubFunctions[i];
        char* name = KZStrDup(f.pName);
        auto* script = new CScript(name);
        script->m_codeIndex = f.codeIndex;
        script->m_argInfo = f.argInfo;
        Script_Main_scripts[count + i] = script;
        Script_Main_names[count + i] = name;
    }
    return true;
}
