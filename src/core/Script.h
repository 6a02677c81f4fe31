// Scripts: the project's named functions, listed by the data file's script chunk with their
// code indexes, bound to their compiled functions once the game is loaded and called with an
// argument array. Script indexes are also call indexes (100000 + index).
#pragma once

#include "core/Code.h"

#include <cstdint>

class CStream;
class CInstance;

class CScript {
public:
    // A script of that name (the pointer is kept, not copied).
    explicit CScript(const char* name);
    // Deletes the code block.
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    // Deletes the code block and the kept text; code index and argument info back to 0.
    void Clear();
    // Deletes the script.
    void Free() { delete this; }
    // The bytecode block (null in native mode).
    CCode* GetCode() { return m_pCode; }
    // Reads a script record {name offset, code index or text offset} (8 bytes inside the
    // loaded data file). False when the name or text does not lie inside the file. Defined
    // with the loader (gameloop/ScriptLoad.cpp).
    bool LoadFromChunk(const uint8_t* record);
    // Binds the script: native mode to its compiled function, bytecode mode to a new block.
    // False (with Code_Error_String set) when that cannot be done.
    bool Compile();
    // A new memory-manager text (the caller frees it): empty except for a kept legacy text.
    char* GetText();

    CStream* m_pStream = nullptr; // legacy stored text; never made in this build
    CCode* m_pCode = nullptr;
    SCodeBinding* m_pBinding = nullptr; // native mode: the compiled function
    int32_t m_codeIndex = 0;
    const char* m_pName;
    int32_t m_argInfo = 0;
    char* m_pText = nullptr; // legacy format: the script's text (own copy)
};

// The script table: slots, the scripts (null for an empty slot), their name copies and the
// slot count as allocated.
extern int Script_Main_number;
extern CScript** Script_Main_scripts;
extern char** Script_Main_names;
extern int Script_Main_items;
// The argument values of the running script and their count.
extern RValue* Argument;
extern int g_ArgumentCount;

// Deletes every script; the table becomes empty.
void Script_Init();
// Binds every script (the first failure is the fatal "COMPILATION ERROR in Script: %s\n%s")
// and runs the global initialisers on the global object.
bool Script_Prepare();
// The number of slots.
int Script_Number();
// The script of that index, null outside the table.
CScript* Script_Data(int index);
// True when the slot is in range and not empty.
bool Script_Exists(int index);
// The script's name, "<undefined>" for an empty slot or an index outside the table.
const char* Script_Name(int index);
// The highest index of a script of that name (exact), -1 when none.
int Script_Find(const char* name);
// Calls script index with the first argc values of args (consumed: left undefined) into
// result; Argument and g_ArgumentCount are restored afterwards. False for a missing script or
// more arguments than args holds.
bool Script_Perform(int index, CInstance* self, CInstance* other, int argc, RValue* result, DynamicArrayOfRValue* args);
// Deletes every script and frees the table.
void Script_Free();
void FINALIZE_Script_Main();
