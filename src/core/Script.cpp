// Scripts: the script table and its lookups.
// TODO(issue 4): placeholder until scripts are loaded from the data file.

#include "core/Script.h"

#include <cstring>

int Script_Main_number = 0;
CScript** Script_Main_scripts = nullptr;
char** Script_Main_names = nullptr;

CScript* Script_Data(int index)
{
    if (index < 0 || index >= Script_Main_number || !Script_Main_scripts)
        return nullptr;
    return Script_Main_scripts[index];
}

int Script_Find(const char* name)
{
    if (!name || !Script_Main_scripts || !Script_Main_names)
        return -1;
    for (int i = Script_Main_number - 1; i >= 0; --i)
        if (Script_Main_scripts[i] && Script_Main_names[i] && strcmp(Script_Main_names[i], name) == 0)
            return i;
    return -1;
}
