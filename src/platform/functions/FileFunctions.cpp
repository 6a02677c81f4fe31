// Registration of the file family and its shutdown. The order of the groups fixes the
// functions' call indices.
#include "platform/functions/FileFunctions.h"

#include "containers/functions/JsonFunctions.h"
#include "core/MemoryManager.h"
#include "platform/Families.h"
#include "platform/FileFind.h"
#include "platform/ShellHooks.h"
#include "platform/functions/FileTables.h"
#include "platform/functions/HttpFunctions.h"
#include "platform/functions/IniFunctions.h"

void InitFileFunctions()
{
    File_ResetTables();
    InitFileBinFunctions();
    InitFileTextFunctions();
    InitFileLegacyFunctions();
    InitFileSystemFunctions();
    InitFilenameFunctions();
    InitIniFunctions();
    InitHttpFunctions();
    InitJsonFunctions();
    InitZipCsvFunctions();
}

void FINALIZE_Function_File()
{
    // NOTE: text files, the legacy file and the ini document are closed too (written back), so
    // a game that ends with one still open keeps what it wrote.
    for (int slot = 0; slot < FILE_SLOTS; ++slot) {
        if (slot > 0 && g_BinaryFiles[slot].m_pFile)
            File_CloseBinary(slot);
        if (filestatus[slot] != FILE_CLOSED)
            File_CloseText(slot);
    }
    File_FindClose();
    MemoryManager::Free(KZQSL_ini_close());
}

bool GetSecure()
{
    Secure_Mode = false;
    return Secure_Mode;
}
