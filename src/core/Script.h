// Scripts: the project's named functions, by index.
// TODO(issue 4): placeholder until scripts exist: the table is empty unless filled by hand.
#pragma once

#include "core/Code.h"

#include <cstdint>

// One script; the fields the function table's call bridge reads.
class CScript {
public:
    explicit CScript(const char* name) : m_pName(name) {}
    virtual ~CScript() = default;

    void* m_pStream = nullptr;
    void* m_pCode = nullptr;
    SCodeBinding* m_pBinding = nullptr; // native mode: the compiled function
    int32_t m_codeIndex = -1;
    const char* m_pName;
    int32_t m_argInfo = 0;
};

// The script table: slots, the scripts (null for an empty slot) and their names.
extern int Script_Main_number;
extern CScript** Script_Main_scripts;
extern char** Script_Main_names;

// The script of that index, null outside the table.
CScript* Script_Data(int index);
// The highest index of a script of that name (exact), -1 when none.
int Script_Find(const char* name);
