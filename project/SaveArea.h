// The editor's files in the save area, every name addressed as working_directory followed by
// the name (the file layer keeps it inside the save area), and the calls of the save and load
// scripts.
#pragma once

#include "QSLCode.h"

// working_directory followed by name, as a string value.
inline KZRValue SaveArea_Path(CInstance* self, const KZRValue& name)
{
    KZStrBuilder path;
    path << QSL_GetBuiltIn(self, g_VAR_working_directory) << name;
    KZRValue v;
    KZCreateString(&v, path.m_pText ? path.m_pText : "");
    return v;
}

// Calls a script of the project with self, other and the arguments; its result is dropped.
template <class... Args>
void SaveArea_CallScript(KZRValue& (*script)(CInstance*, CInstance*, KZRValue&, int, KZRValue**), CInstance* self,
                         CInstance* other, const Args&... args)
{
    KZRValue result;
    KZRValue argv[] = {QSL_Arg(args)...};
    KZRValue* argp[sizeof...(Args)];
    for (size_t i = 0; i < sizeof...(Args); ++i)
        argp[i] = &argv[i];
    script(self, other, result, (int)sizeof...(Args), argp);
}
