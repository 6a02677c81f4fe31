// The binary-file script functions: files opened whole into memory (the file layer's _KZFILE),
// named by slots 1 to 31 of the binary table, read and written a byte at a time.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/SupportFile.h"
#include "platform/functions/FileTables.h"

namespace {

constexpr int PATH_SIZE = 2048;

// The open file of a slot, or null after "File is not opened.".
_KZFILE* OpenFile(int slot)
{
    // The slot number comes straight from the script, so it is tested before it indexes the table.
    if (File_BinaryOpen(slot))
        return g_BinaryFiles[slot].m_pFile;
    Error_Show_Action("File is not opened.", false);
    return nullptr;
}

void F_FileBinOpen(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Set first, so that the early returns below, for no free slot or a failed open, leave the
    // script with -1.
    Result_SetReal(result, -1.0);
    const int slot = File_FreeSlot(bfilestatus);
    if (slot < 0)
        return;
    // The slot was chosen by its status flag, which is kept apart from the file pointer; a file
    // still held there is closed before the entry is overwritten.
    if (g_BinaryFiles[slot].m_pFile)
        File_CloseBinary(slot);
    const char* name = KZGetString(args, 0);
    const int32_t mode = KZGetInt32(args, 1);
    char path[PATH_SIZE];
    File_ExistingPath(name, path, sizeof path, true);
    if (mode != 0)
        EnsureDirectoryIsCreated(path);
    _KZFILE* file = LoadSave::fopen(path, mode == 0 ? "rb" : mode == 1 ? "wb" : "rw");
    if (!file) {
        dbg_csol->Output("Error opening binary file %s\n", name ? name : "");
        return;
    }
    // The path is duplicated because the local array ends with this call, while a later rewrite
    // reopens the file by it. Modes other than 0 and 1 are stored as 2, so 7 becomes 2.
    g_BinaryFiles[slot] = {KZStrDup(path), mode == 0 || mode == 1 ? mode : 2, file};
    bfilestatus[slot] = true;
    Result_SetReal(result, slot);
}

void F_FileBinRewrite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (!File_BinaryOpen(slot)) {
        Error_Show_Action("Trying to rewrite unopened file.", false);
        return;
    }
    // The file is closed before its own path is opened again, which empties it. Mode 1 then makes
    // the byte reader refuse the slot, even if it was first opened for reading. When the reopening
    // fails the slot is given up.
    SBinaryFile& f = g_BinaryFiles[slot];
    LoadSave::fclose(f.m_pFile);
    f.m_pFile = LoadSave::fopen(f.m_pPath, "wb+");
    f.m_Mode = 1;
    if (!f.m_pFile)
        File_CloseBinary(slot);
}

void F_FileBinClose(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (!File_BinaryOpen(slot)) {
        Error_Show_Action("Trying to close unopened file.", false);
        return;
    }
    File_CloseBinary(slot);
}

void F_FileBinPosition(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (_KZFILE* file = OpenFile(KZGetInt32(args, 0)))
        Result_SetReal(result, LoadSave::ftell(file));
}

void F_FileBinSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    _KZFILE* file = OpenFile(KZGetInt32(args, 0));
    if (!file)
        return;
    // Measuring moves the file position, so it is saved and put back; otherwise the next read or
    // write would carry on at the end. The size is what the seek to the end returns.
    const int position = LoadSave::ftell(file);
    Result_SetReal(result, LoadSave::fseek(file, 0, 2));
    LoadSave::fseek(file, position, 0);
}

void F_FileBinSeek(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    if (_KZFILE* file = OpenFile(slot))
        LoadSave::fseek(file, KZGetInt32(args, 1), 0);
}

void F_FileBinReadByte(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    _KZFILE* file = OpenFile(slot);
    if (!file)
        return;
    unsigned char byte = 0;
    // A slot in mode 1 fails before the file is touched, and a read at the end fails too. Both
    // give 0, the same as a real zero byte, so only the message tells them apart.
    if (g_BinaryFiles[slot].m_Mode == 1 || LoadSave::fread(&byte, 1, 1, file) != 1) {
        Error_Show_Action("Error reading byte.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, byte);
}

void F_FileBinWriteByte(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int32_t slot = KZGetInt32(args, 0);
    _KZFILE* file = OpenFile(slot);
    // Writing to a slot opened with mode 0 does nothing and shows no message.
    if (!file || g_BinaryFiles[slot].m_Mode == 0)
        return;
    // Only the low eight bits are kept: 300 is written as 44, and -1 as 255.
    const unsigned char byte = (unsigned char)(KZGetInt32(args, 1) & 0xFF);
    LoadSave::fwrite(&byte, 1, 1, file);
}

// Each row gives the script name, the function and its argument count. Row order matters for the
// call indices, so a row put in the middle shifts those after it.
const SFunctionEntry s_functions[] = {
    {"file_bin_open", F_FileBinOpen, 2},
    {"file_bin_rewrite", F_FileBinRewrite, 1},
    {"file_bin_close", F_FileBinClose, 1},
    {"file_bin_position", F_FileBinPosition, 1},
    {"file_bin_size", F_FileBinSize, 1},
    {"file_bin_seek", F_FileBinSeek, 2},
    {"file_bin_read_byte", F_FileBinReadByte, 1},
    {"file_bin_write_byte", F_FileBinWriteByte, 2},
};

} // namespace

void InitFileBinFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
