// The file-name text script functions (filename_*) and the process functions: programs cannot
// be run on this platform; the process arguments and the environment can be read.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/functions/FileTables.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The filename handlers cut a script string into parts and store the wanted part as a string
// result; most work on the text alone, but the folder functions may look the name up among the
// existing files. Text that a helper hands over goes through SetOwnedText, which also releases it.
// The execute functions start nothing and only log the program and answer a number, while the
// parameter and environment functions pass on values of the running process.
constexpr int PATH_SIZE = 2048;

// Stores a memory-manager text as the result and frees it.
void SetOwnedText(RValue& result, char* text)
{
    // The text has to be stored before the next line frees it; null becomes an empty string.
    KZCreateString(&result, text ? text : "");
    MemoryManager::Free(text);
}

// The folder part of name, or of its mapped path when name has none: ExtractFilePath,
// optionally without one more trailing separator. Empty when neither has one.
std::string FolderOf(const char* name, bool trimOneMore)
{
    auto folder = [trimOneMore](const char* path) {
        char* text = ExtractFilePath(path);
        // s takes its own copy here, so the helper's text can be freed before the lambda returns.
        std::string s = trimOneMore ? ExcludeTrailingPathDelimiter(text) : text;
        MemoryManager::Free(text);
        return s;
    };
    std::string s = folder(name);
    char path[PATH_SIZE];
    // A bare name such as "a.txt" has no folder of its own, so the folder where the file is found
    // is used, save area before bundle. A bare name that exists in neither stays empty.
    if (s.empty() && File_ExistingPath(name, path, sizeof path, false))
        s = folder(path);
    return s;
}

void F_FilenameName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetOwnedText(result, ExtractFileName(KZGetString(args, 0)));
}

void F_FilenamePath(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    if (!name) {
        KZError("null string passed to filename_path");
        return;
    }
    const std::string folder = FolderOf(name, false);
    // The separator is put back here, so "a/b" is answered as "a/b/". An empty folder stays empty,
    // because a lone "/" would name the root.
    KZCreateString(&result, folder.empty() ? "" : (folder + "/").c_str());
}

void F_FilenameDir(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    if (!name) {
        KZError("null string passed to filename_dir");
        return;
    }
    KZCreateString(&result, FolderOf(name, true).c_str());
}

void F_FilenameDrive(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // This text is not freed here, unlike the one from ExtractFileName or ExtractFileExt.
    const char* drive = ExtractFileDrive(KZGetString(args, 0));
    KZCreateString(&result, drive ? drive : "");
}

void F_FilenameExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetOwnedText(result, ExtractFileExt(KZGetString(args, 0)));
}

void F_FilenameChangeExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    const char* ext = KZGetString(args, 1);
    if (!ext)
        ext = "";
    if (!name) {
        KZCreateString(&result, "");
        return;
    }
    // Only the last dot counts: "save.tar.gz" with ".zip" gives "save.tar.zip", and with "" gives
    // "save.tar". The old dot is cut off too, so ext brings its own. Without a dot in the name one
    // is added when needed: "save" gives "save.zip" for both "zip" and ".zip", and stays "save"
    // for "".
    const char* dot = strrchr(name, '.');
    std::string changed;
    if (dot)
        changed = std::string(name, (size_t)(dot - name)) + ext;
    else if (!ext[0] || ext[0] == '.')
        changed = std::string(name) + ext;
    else
        changed = std::string(name) + "." + ext;
    KZCreateString(&result, changed.c_str());
}

void CannotExecute(RValue& result, const char* program)
{
    dbg_csol->Output("Cannot execute %s\n", program ? program : "");
    Result_SetReal(result, -1.0);
}

void F_ExecuteProgram(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CannotExecute(result, KZGetString(args, 0));
}

void F_ExecuteShell(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* program = KZGetString(args, 0);
    // A null name answers 0 without a message, whereas execute_program logs an empty name and
    // answers -1.
    if (!program) {
        Result_SetReal(result, 0.0);
        return;
    }
    CannotExecute(result, program);
}

void F_ParameterCount(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, ParamCount()); }

void F_ParameterString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetOwnedText(result, ParamStr(KZGetInt32(args, 0)));
}

void F_EnvironmentGetVariable(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = KZGetString(args, 0);
    // getenv must not be given null, hence the test. A variable that is unset and one that is set
    // but empty both come back as "".
    const char* value = name ? getenv(name) : nullptr;
    KZCreateString(&result, value ? value : "");
}

// The execute functions are registered with three and two arguments, but their handlers read only
// the first.
const SFunctionEntry s_functions[] = {
    {"filename_name", F_FilenameName, 1},
    {"filename_path", F_FilenamePath, 1},
    {"filename_dir", F_FilenameDir, 1},
    {"filename_drive", F_FilenameDrive, 1},
    {"filename_ext", F_FilenameExt, 1},
    {"filename_change_ext", F_FilenameChangeExt, 2},
    {"execute_program", F_ExecuteProgram, 3},
    {"execute_shell", F_ExecuteShell, 2},
    {"parameter_count", F_ParameterCount, 0},
    {"parameter_string", F_ParameterString, 1},
    {"environment_get_variable", F_EnvironmentGetVariable, 1},
};

} // namespace

// The count is worked out from the array, so a new row is registered without a change here.
void InitFilenameFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
