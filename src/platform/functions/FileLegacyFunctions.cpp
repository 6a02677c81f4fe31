// The legacy single-file script functions (file_open_read and its companions): one text file of
// the system library in slot 0 of the text table, read and written directly on disk. Its name
// goes through the file layer's mapping like every other file name; the old formats stay
// ("%10.4f", LF line ends, lines of at most 1024 characters).
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/functions/FileTables.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int PATH_SIZE = 2048;
constexpr int LINE_CHARACTERS = 1024;
constexpr int LEGACY = 0;

// Opens the mapped path of the legacy file with the system library; false when it failed.
bool OpenLegacy(const char* path, const char* mode, int state)
{
    FILE* f = path[0] ? fopen(path, mode) : nullptr;
    if (!f)
        return false;
    g_TextFiles[LEGACY].m_pSysFile = f;
    filestatus[LEGACY] = state;
    return true;
}

// Opens the save-area path of name for writing with mode; null names are reported.
void OpenForWriting(const RValue* args, const char* mode, const char* nullMessage)
{
    const char* name = KZGetString(args, 0);
    if (!name) {
        Error_Show_Action(nullMessage, false);
        return;
    }
    File_CloseText(LEGACY);
    char path[PATH_SIZE];
    LoadSave::_GetSaveFileName(path, sizeof path, name);
    EnsureDirectoryIsCreated(path);
    OpenLegacy(path, mode, FILE_WRITING);
}

// The legacy file open in the state, or null after the message.
FILE* LegacyFile(int state, const char* message)
{
    if (filestatus[LEGACY] == state)
        return g_TextFiles[LEGACY].m_pSysFile;
    Error_Show_Action(message, false);
    return nullptr;
}

FILE* Reading() { return LegacyFile(FILE_READING, "File not opened for reading."); }

FILE* Writing() { return LegacyFile(FILE_WRITING, "File not opened for writing."); }

void F_FileOpenRead(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    File_CloseText(LEGACY);
    char path[PATH_SIZE];
    if (File_ExistingPath(KZGetString(args, 0), path, sizeof path, false))
        OpenLegacy(path, "rt", FILE_READING);
}

void F_FileOpenWrite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    OpenForWriting(args, "w+", "Error opening file for writing.");
}

void F_FileOpenAppend(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    OpenForWriting(args, "a+", "Error opening file for appending.");
}

void F_FileClose(RValue&, CInstance*, CInstance*, int, RValue*) { File_CloseText(LEGACY); }

void F_FileEof(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (FILE* f = LegacyFile(FILE_READING, "File is not opened for reading."))
        Result_SetReal(result, feof(f) ? 1.0 : 0.0);
}

void F_FileReadString(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    FILE* f = Reading();
    if (!f)
        return;
    char text[LINE_CHARACTERS + 1];
    int n = 0;
    for (int c; n < LINE_CHARACTERS && (c = fgetc(f)) != EOF;) {
        if (c == '\r' || c == '\n')
            break;
        text[n++] = (char)c;
    }
    text[n] = '\0';
    KZCreateString(&result, text);
}

void F_FileReadReal(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (FILE* f = Reading()) {
        double value = 0.0;
        if (fscanf(f, "%lf", &value) != 1)
            value = 0.0;
        Result_SetReal(result, value);
    }
}

void F_FileReadln(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    if (FILE* f = Reading()) {
        char text[LINE_CHARACTERS + 1];
        KZCreateString(&result, fgets(text, sizeof text, f) ? text : "");
    }
}

void F_FileWriteString(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (FILE* f = Writing()) {
        const char* text = KZGetString(args, 0);
        fputs(text ? text : "", f);
    }
}

void F_FileWriteReal(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (FILE* f = Writing())
        fprintf(f, "%10.4f", KZGetReal(args, 0));
}

void F_FileWriteln(RValue&, CInstance*, CInstance*, int, RValue*)
{
    if (FILE* f = Writing())
        fputs("\n", f);
}

const SFunctionEntry s_functions[] = {
    {"file_open_read", F_FileOpenRead, 1},
    {"file_open_write", F_FileOpenWrite, 1},
    {"file_open_append", F_FileOpenAppend, 1},
    {"file_close", F_FileClose, 0},
    {"file_read_string", F_FileReadString, 0},
    {"file_read_real", F_FileReadReal, 0},
    {"file_readln", F_FileReadln, 0},
    {"file_eof", F_FileEof, 0},
    {"file_write_string", F_FileWriteString, 1},
    {"file_write_real", F_FileWriteReal, 1},
    {"file_writeln", F_FileWriteln, 0},
};

} // namespace

void InitFileLegacyFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
