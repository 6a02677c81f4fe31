// The containers' road to the game's files, through the calls the file layer installs.

#include "containers/FileAccess.h"

#include "core/Hooks.h"

namespace {

SFileAccess s_access;

// True when the file layer installed its calls; otherwise says so once.
bool Installed()
{
    if (s_access.writeFile)
        return true;
    Hook_Missing("File_SetAccess (files of the save area and the bundle)");
    return false;
}

} // namespace

void File_SetAccess(const SFileAccess& access) { s_access = access; }

char* File_ReadSaveOrBundle(const char* name, int* length)
{
    *length = 0;
    if (!Installed())
        return nullptr;
    if (s_access.saveFileExists && s_access.readSaveFile && s_access.saveFileExists(name))
        return s_access.readSaveFile(name, length);
    if (s_access.bundleFileExists && s_access.readBundleFile && s_access.bundleFileExists(name))
        return s_access.readBundleFile(name, length);
    return nullptr;
}

char* File_ReadSave(const char* name, int* length)
{
    *length = 0;
    if (!Installed())
        return nullptr;
    return s_access.readSaveFile ? s_access.readSaveFile(name, length) : nullptr;
}

bool File_Write(const char* name, const char* data, int length)
{
    return Installed() && s_access.writeFile(name, data, length);
}
