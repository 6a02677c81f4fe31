// The working directory of the running game and the name file of the built-in registry.

#include "core/BuiltinVariables.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Variables.h"

#include <cstdio>
#include <cstring>
#include <string>

char* g_pWorkingDirectory = nullptr;

void CreateNameFile()
{
    FILE* f = fopen("vnames.txt", "w");
    if (!f)
        return;
    for (int i = 0; i < builtin_numb; ++i)
        fprintf(f, builtin_variables[i].canSet ? "%s\n" : "%s*\n", builtin_variables[i].name);
    fclose(f);
}

void SetWorkingDirectory(const char* gameFileName)
{
    // The first call wins: later file names are ignored and the stored text stays in place.
    if (g_pWorkingDirectory)
        return;
    const char* name = gameFileName ? gameFileName : "";
    const char* sep = strrchr(name, '/');
    // A backslash counts only when the name has no '/' at all, so "a/b\c" gives "a/".
    if (!sep)
        sep = strrchr(name, '\\');
    // The + 1 keeps the separator: in "games/demo.win" it is at index 5, so length is 6 and the
    // folder "games/". "/demo.win" gives 0.
    size_t length = sep && sep != name ? (size_t)(sep - name) + 1 : 0;
    g_pWorkingDirectory = KZStrDup(std::string(name, length).c_str());
    if (length == 0)
        return;
    std::string hashes(73, '#');
    init_csol->Output("%s\n", hashes.c_str());
    init_csol->Output("####!!!!$$$$$$ pwd - %s\n", g_pWorkingDirectory);
    init_csol->Output("%s\n", hashes.c_str());
}
