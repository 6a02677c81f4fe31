// Finding and reading the game's data file and the files beside it. The command line's name
// may be a path; its folder is then the game's bundle folder, so the data file, options.ini
// and the debug side file are all read through the file layer from one place.

#include "gameloop/GameFile.h"

#include "audio/Sound.h"
#include "core/BuiltinVariables.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/CodeChunks.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "gameloop/Language.h"
#include "gameloop/Options.h"
#include "gameloop/TextureChunk.h"
#include "gameloop/TimeLine.h"
#include "gameplay/Path.h"
#include "platform/IO.h"
#include "platform/IniFile.h"
#include "platform/LoadSave.h"
#include "platform/Shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Where the data file and the files beside it are read from.
bool s_fromBundle = true;

void SetText(char*& copy, const char* text)
{
    MemoryManager::Free(copy);
    copy = text ? KZStrDup(text) : nullptr;
}

// The name of a file beside the data file, as the file layer takes it.
std::string Beside(const std::string& path, const char* name)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(name) : path.substr(0, slash + 1) + name;
}

bool FileExists(const std::string& name)
{
    return s_fromBundle ? LoadSave::BundleFileExists(name.c_str()) : LoadSave::SaveFileExists(name.c_str());
}

char* ReadFile(const std::string& name, int* length)
{
    return s_fromBundle ? LoadSave::ReadBundleFile(name.c_str(), length) : LoadSave::ReadSaveFile(name.c_str(), length);
}

// Resolves the game name into the path read; false when there is no name.
bool ResolvePath(std::string& path)
{
    if (!g_pGameName || !g_pGameName[0])
        return false;
    std::string name(g_pGameName);
    size_t slash = name.rfind('/');
    if (slash != std::string::npos && name[0] != '/') {
        // The file layer works on absolute paths: a relative one is taken from here.
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) {
            name = std::string(cwd) + "/" + name;
            slash = name.rfind('/');
        }
    }
    if (slash != std::string::npos) {
        LoadSave::SetBundleRoot(slash == 0 ? "/" : name.substr(0, slash).c_str());
        s_fromBundle = true;
        path = name;
        return true;
    }
    // The data file keeps its own spelling in the bundle folder (the bundle mapping's lower
    // case is for the files a game ships).
    std::string bundled = std::string(GetFilePrePend()) + name;
    char mapped[1024];
    s_fromBundle = LoadSave::_FileExists(bundled.c_str()) || !LoadSave::SaveFileExists(name.c_str());
    if (s_fromBundle)
        path = bundled;
    else
        path = LoadSave::_GetSaveFileName(mapped, sizeof mapped, name.c_str()) ? mapped : name;
    return true;
}

// The file name of a path: the part after its folder.
std::string LayerName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReadOptionsIni(const std::string& path)
{
    // Another game's options do not describe this one.
    delete g_pGameINI;
    g_pGameINI = nullptr;
    if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos)
        return;
    std::string ini = Beside(path, "options.ini");
    SetText(g_pGameININame, ini.c_str());
    init_csol->Output("Checking if INIFile %s Exists\n", ini.c_str());
    int length = 0;
    char* text = FileExists("options.ini") ? ReadFile("options.ini", &length) : nullptr;
    if (!text) {
        dbg_csol->Output("!!!!No INI File %s\n", ini.c_str());
        return;
    }
    // The ini reader takes a terminated text.
    std::string copy(text, (size_t)length);
    MemoryManager::Free(text);
    g_pGameINI = new IniFile();
    g_pGameINI->SetText(copy.c_str());
    IO_Setup(g_pGameINI);
    LoadSave::SetUp(g_pGameINI);
    Sound_Setup(g_pGameINI);
    Platform_Setup(g_pGameINI);
}

void ReadDebugSideFile(const std::string& path)
{
    std::string name = LayerName(path);
    size_t dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".kzdebug";
    const std::string side = Beside(path, name.c_str());
    SetText(g_pGameDBGName, side.c_str());
    if (!s_fromBundle || !LoadSave::_FileExists(side.c_str()))
        return;
    int length = 0;
    uint8_t* data = (uint8_t*)LoadSave::ReadBundleFile(side.c_str(), &length);
    if (!data)
        return;
    DebugSideFile_Use(data, length);
}

} // namespace

bool RunnerLoadGame()
{
    init_csol->Output("RunnerLoadGame: %s\n", g_pGameName ? g_pGameName : "");
    CodeBinding_Create();
    const bool embedded = g_pLLVMVars && g_pLLVMVars->pWAD;
    std::string path;
    if (embedded) {
        path = GetExeName();
    } else if (!ResolvePath(path)) {
        // No default data file on this platform: the shell always names one.
        ShowMessage("Unable to find game!!: ");
        if (!g_bLaunchedFromPlayer)
            exit(1);
        return false;
    } else {
        init_csol->Output("RunnerLoadGame() - %s\n", path.c_str());
    }
    SetText(g_pGameFileName, path.c_str());
    SetText(g_pGameName, path.c_str());
    SetWorkingDirectory(path.c_str());
    ReadOptionsIni(path);
    if (!embedded)
        ReadDebugSideFile(path);

    init_csol->Output("Reading File %s\n", path.c_str());
    MemoryManager::Free(g_pGameFileBuffer);
    WAD_SetFile(nullptr, 0);
    uint8_t* buffer = nullptr;
    int length = 0;
    if (embedded) {
        length = g_pLLVMVars->nWADLength;
        buffer = length > 0 ? (uint8_t*)MemoryManager::Alloc((size_t)length, __FILE__, __LINE__, false) : nullptr;
        if (buffer)
            memcpy(buffer, g_pLLVMVars->pWAD, (size_t)length);
    } else {
        buffer = (uint8_t*)ReadFile(path, &length);
        if (buffer)
            init_csol->Output("Loaded File %s(%d)\n", path.c_str(), length);
        else
            rel_csol->Output("FAILED to load File %s\n", path.c_str());
    }
    g_GameFileSize = length + 128;
    if (!buffer) {
        std::string text = "Unable to find game!!: " + std::string(g_pGameName ? g_pGameName : "");
        ShowMessage(text.c_str());
        if (!g_bLaunchedFromPlayer)
            exit(1);
        return false;
    }
    if (length >= 4 && (memcmp(buffer, "FORM", 4) == 0 || memcmp(buffer, "MROF", 4) == 0))
        init_csol->Output("IFF wad found\n");
    if (g_bIsEncryptedFile)
        DecryptWad(buffer, length);
    g_pGameFileBuffer = buffer;
    g_GameFileLength = length;
    if (!g_pOrigName)
        g_pOrigName = KZStrDup(g_pGameName);
    return true;
}

bool LoadDebugInfo(const uint8_t* buffer, int length)
{
    if (!WAD_CheckContainer(buffer, length, "debug side file"))
        return false;
    g_ppDebugInfo = g_ppDebugInstNames = g_ppDebugScript = nullptr;
    g_DebugInstNameCount = g_DebugInfoCount = g_DebugScriptCount = 0;
    g_pDEBUGBaseAddress = buffer;
    g_DebugFileLength = length;
    for (uint32_t pos = 8; pos < (uint32_t)length;) {
        char tag[5];
        WAD_TagText(buffer + pos, tag);
        int32_t size = WAD_Int(buffer + pos + 4);
        const uint8_t* body = buffer + pos + 8;
        init_csol->Output("Process Chunk: %s   %d\n", tag, size);
        // Each chunk is a count and that many offsets; a count its chunk cannot hold is ignored.
        if (size >= 4 && (uint32_t)WAD_Int(body) <= (uint32_t)(size - 4) / 4) {
            if (memcmp(tag, "DBGI", 4) == 0)
                DebugInfo_Load(body);
            else if (memcmp(tag, "SCPT", 4) == 0)
                DebugScript_Load(body);
            else if (memcmp(tag, "INST", 4) == 0)
                DebugInstNames_Load(body);
        }
        pos += 8 + (uint32_t)size;
    }
    return true;
}

bool DebugSideFile_Use(uint8_t* data, int length)
{
    MemoryManager::Free(g_pDebugFile);
    g_pDebugFile = nullptr;
    if (!LoadDebugInfo(data, length)) {
        MemoryManager::Free(data);
        g_pDEBUGBaseAddress = nullptr;
        g_DebugFileLength = 0;
        return false;
    }
    g_pDebugFile = data;
    return true;
}

const uint8_t* DebugFile_At(uint32_t offset, uint64_t size)
{
    if (!g_pDEBUGBaseAddress || offset == 0 || (uint64_t)offset + size > (uint64_t)g_DebugFileLength)
        return nullptr;
    return g_pDEBUGBaseAddress + offset;
}

const char* DebugFile_Text(uint32_t offset)
{
    const uint8_t* record = DebugFile_At(offset, 4);
    if (!record)
        return nullptr;
    uint32_t n = (uint32_t)WAD_Int(record);
    const uint8_t* text = DebugFile_At(offset + 4u, (uint64_t)n + 1);
    return text && text[n] == 0 ? (const char*)text : nullptr;
}

const uint8_t* DebugFile_Entry(const uint8_t* table, int count, int index)
{
    if (!table || index < 0 || index >= count)
        return nullptr;
    return DebugFile_At((uint32_t)WAD_Int(table + 4 * index), 0) ? g_pDEBUGBaseAddress + (uint32_t)WAD_Int(table + 4 * index)
                                                                  : nullptr;
}

void DebugScript_Load(const uint8_t* body)
{
    g_DebugScriptCount = WAD_Int(body);
    g_ppDebugScript = body + 4;
}

void DebugInfo_Load(const uint8_t* body)
{
    g_DebugInfoCount = WAD_Int(body);
    g_ppDebugInfo = body + 4;
}

void DebugInstNames_Load(const uint8_t* body)
{
    g_DebugInstNameCount = WAD_Int(body);
    g_ppDebugInstNames = body + 4;
}

int RunnerGetWADSize() { return 0; }

void DecryptWad(uint8_t*, int) {}

void FINALIZE_Runner_Form()
{
    Path_Quit();
    TimeLine_Quit();
    // Everything that points into the data file goes before the file itself.
    CLangMan::Free();
    Option_Quit();
    Header_Free();
    CodeChunks_Reset();
    Texture_Free();
    MemoryManager::Free(g_pGameFileBuffer);
    g_pGameFileBuffer = nullptr;
    WAD_SetFile(nullptr, 0);
    g_GameFileSize = 0;
    CodeBinding_Free();
    MemoryManager::Free(g_pDebugFile);
    g_pDebugFile = nullptr;
    g_pDEBUGBaseAddress = nullptr;
    g_ppDebugInfo = g_ppDebugInstNames = g_ppDebugScript = nullptr;
    g_DebugInstNameCount = g_DebugInfoCount = g_DebugScriptCount = 0;
    g_DebugFileLength = 0;
    delete g_pGameINI;
    g_pGameINI = nullptr;
}
