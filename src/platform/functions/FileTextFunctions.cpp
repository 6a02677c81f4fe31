// The text-file script functions: files opened whole into memory (the file layer's _KZFILE),
// named by slots 1 to 31 of the text table, read by lines, strings and numbers and written
// with CR LF line ends.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/KZFile.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/functions/FileTables.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int PATH_SIZE = 2048;

void ReportOpenFailure(const char* text) { dbg_csol->Output("ERROR!!! :: Failed to open file: %s\n", text ? text : ""); }

// The lowest free slot, the result preset to -1; -1 when all are open.
int FreeSlot(RValue& result)
{
    Result_SetReal(result, -1.0);
    return File_FreeSlot(filestatus);
}

// Puts an opened file into the slot in the state; the result becomes the slot.
void Occupy(RValue& result, int slot, const char* name, _KZFILE* file, int state)
{
    g_TextFiles[slot] = {KZStrDup(name), file, nullptr};
    filestatus[slot] = state;
    Result_SetReal(result, slot);
}

// Opens path with mode into the slot; a failure leaves the result at -1 and is reported with
// the path when asked.
void OpenInto(RValue& result, int slot, const char* path, const char* mode, int state, bool report)
{
    if (_KZFILE* file = LoadSave::fopen(path, mode))
        Occupy(result, slot, path, file, state);
    else if (report)
        ReportOpenFailure(path);
}

// The file of a slot open for reading, or null after "File is not opened for reading.".
_KZFILE* ReadingFile(const RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (File_TextIs(slot, FILE_READING))
        return g_TextFiles[slot].m_pFile;
    Error_Show_Action("File is not opened for reading.", false);
    return nullptr;
}

// The file of a slot open for writing, or null after "File not opened for writing.".
_KZFILE* WritingFile(const RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (File_TextIs(slot, FILE_WRITING))
        return g_TextFiles[slot].m_pFile;
    Error_Show_Action("File not opened for writing.", false);
    return nullptr;
}

void F_FileTextOpenFromString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = FreeSlot(result);
    if (slot < 0)
        return;
    if (RV_Kind(&args[0]) != KIND_STRING) {
        dbg_csol->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const char* text = RV_Text(&args[0]);
    char* copy = KZStrDup(text ? text : "");
    Occupy(result, slot, "FileFromString", new _KZFILE(copy, (int)strlen(copy)), FILE_READING);
}

void F_FileTextOpenRead(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = FreeSlot(result);
    if (slot < 0)
        return;
    const char* name = KZGetString(args, 0);
    char path[PATH_SIZE];
    if (!File_ExistingPath(name, path, sizeof path, false)) {
        ReportOpenFailure(name);
        return;
    }
    OpenInto(result, slot, path, "rt", FILE_READING, true);
}

void F_FileTextOpenWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = FreeSlot(result);
    if (slot < 0)
        return;
    char path[PATH_SIZE];
    LoadSave::_GetSaveFileName(path, sizeof path, KZGetString(args, 0));
    EnsureDirectoryIsCreated(path);
    OpenInto(result, slot, path, "w", FILE_WRITING, true);
}

void F_FileTextOpenAppend(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int slot = FreeSlot(result);
    if (slot < 0)
        return;
    const char* name = KZGetString(args, 0);
    char path[PATH_SIZE];
    LoadSave::_GetSaveFileName(path, sizeof path, name);
    // A file shipped in the bundle is continued in the save area.
    if (!LoadSave::SaveFileExists(name) && LoadSave::BundleFileExists(name)) {
        int length = 0;
        char* data = LoadSave::ReadBundleFile(name, &length);
        if (data)
            LoadSave::WriteFile(path, data, length);
        MemoryManager::Free(data);
    }
    EnsureDirectoryIsCreated(path);
    OpenInto(result, slot, path, "a+", FILE_WRITING, false);
}

void F_FileTextClose(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (slot < 1 || slot >= FILE_SLOTS) {
        Error_Show_Action("Trying to close text file that has not been opened.", false);
        return;
    }
    File_CloseText(slot);
}

void F_FileTextEof(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = ReadingFile(args))
        Result_SetReal(result, LoadSave::kzfeof(file) ? 1.0 : 0.0);
}

void F_FileTextEoln(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = ReadingFile(args))
        Result_SetReal(result, LoadSave::kzfeoln(file) ? 1.0 : 0.0);
}

void F_FileTextReadString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = ReadingFile(args)) {
        int length = 0;
        char* text = KZFILE_ReadString(file, &length);
        Result_SetText(result, text, length, "file_text_read_string");
    }
}

void F_FileTextReadReal(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = ReadingFile(args)) {
        double value = 0.0;
        LoadSave::freadreal(file, &value);
        Result_SetReal(result, value);
    }
}

void F_FileTextReadln(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = ReadingFile(args)) {
        int length = 0;
        char* text = KZFILE_ReadLine(file, &length);
        Result_SetText(result, text, length, "file_text_readln");
    }
}

void F_FileTextWriteString(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = WritingFile(args))
        LoadSave::fputs(file, KZGetString(args, 1));
}

void F_FileTextWriteReal(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = WritingFile(args)) {
        char text[64];
        snprintf(text, sizeof text, "%g ", KZGetReal(args, 1));
        LoadSave::fputs(file, text);
    }
}

void F_FileTextWriteln(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = WritingFile(args))
        LoadSave::fputs(file, "\n");
}

const SFunctionEntry s_functions[] = {
    {"file_text_open_from_string", F_FileTextOpenFromString, 1},
    {"file_text_open_read", F_FileTextOpenRead, 1},
    {"file_text_open_write", F_FileTextOpenWrite, 1},
    {"file_text_open_append", F_FileTextOpenAppend, 1},
    {"file_text_close", F_FileTextClose, 1},
    {"file_text_read_string", F_FileTextReadString, 1},
    {"file_text_read_real", F_FileTextReadReal, 1},
    {"file_text_readln", F_FileTextReadln, 1},
    {"file_text_eof", F_FileTextEof, 1},
    {"file_text_eoln", F_FileTextEoln, 1},
    {"file_text_write_string", F_FileTextWriteString, 2},
    {"file_text_write_real", F_FileTextWriteReal, 2},
    {"file_text_writeln", F_FileTextWriteln, 1},
};

} // namespace

void InitFileTextFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
