// The header chunk in both passes. Which fields exist depends on the format version, so the
// chunk is first checked to hold every field its version implies; a shorter header is a
// malformed file, not one whose missing fields read as whatever follows it.

#include "gameloop/Header.h"

#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/Run.h"
#include "js/JavaScript.h"
#include "platform/LoadSave.h"
#include "rooms/Room.h"
#include "services/Steam.h"
#include "vm/DebuggerLink.h"

#include <cstring>

bool g_DebugWad = false;
bool g_DebugBuild = false;
int g_wadVersion = 0;
char* g_pZumoConfig = nullptr;
float g_WadGameSpeed = 0;

namespace {

// Bytes of the fields the first pass reads, by version.
uint32_t FirstPassSize(int version)
{
    if (version >= 14)
        return 128; // debugger port at 124
    if (version >= 13)
        return 124; // Steam id at 120
    if (version >= 10)
        return 104; // display name at 100
    if (version >= 8)
        return 72; // window and flags at 60..71
    return 48; // authoring-tool version at 44
}

void CopyName(char*& copy, const char* text)
{
    MemoryManager::Free(copy);
    copy = text ? KZStrDup(text) : nullptr;
}

bool ReadName(CChunkReader& r, uint32_t at, char*& copy, const char* field)
{
    int32_t off;
    const char* text;
    if (!r.Word(at, off, "%s offset", field) || !r.Text((uint32_t)off, text, "%s", field))
        return false;
    CopyName(copy, text);
    return true;
}

// The window fields, read by both passes from format 8 on.
void ReadWindow(const uint8_t* body)
{
    g_InitialScreenSizeX = WAD_Int(body + 60);
    g_InitialScreenSizeY = WAD_Int(body + 64);
    g_InitialScreenFlags = (uint32_t)WAD_Int(body + 68);
    if (g_fInAWindow)
        g_InitialScreenFlags &= ~HEADER_FLAG_FULLSCREEN;
    g_ApplicationWidth = g_InitialScreenSizeX;
    g_ApplicationHeight = g_InitialScreenSizeY;
}

// The byte size a header of that version and room count needs (format 14 and above in the
// new format: up to the game speed).
uint32_t Header_NeededSize(int version, bool newFormat, uint32_t roomCount)
{
    uint64_t order = (uint64_t)Room_OrderPosition(version) + 4 + 4ull * roomCount;
    uint64_t need = order > FirstPassSize(version) ? order : FirstPassSize(version);
    // Ten unused words follow the room order, then the game speed.
    if (version >= 14 && newFormat)
        need = order + 40 + 4;
    return need > UINT32_MAX ? UINT32_MAX : (uint32_t)need;
}

} // namespace

bool Header_FirstPass(const uint8_t* body, int size)
{
    init_csol->Output("Get Header Information\n");
    CChunkReader r("GEN8", body, size);
    if (r.Size() < 2)
        return r.Fail("the header is %u bytes, too short for its version", r.Size());
    int version = body[1];
    if (r.Size() < FirstPassSize(version))
        return r.Fail("the header is %u bytes; format version %d needs at least %u", r.Size(), version,
                      FirstPassSize(version));
    g_DebugWad = g_DebugBuild = body[0] != 0;
    g_wadVersion = version;
    // Headers before format 8 have no flags word: no object mode.
    g_fJSGarbageCollection = false;
    if (!ReadName(r, 8, g_pZumoConfig, "configuration name") || !ReadName(r, 40, g_pGameProjectName, "project name"))
        return false;
    Game_Id = WAD_Int(body + 20);
    bool newFormat = WAD_Int(body + 44) > 1;
    if (version >= 8) {
        ReadWindow(body);
        g_fJSGarbageCollection = (g_InitialScreenFlags & HEADER_FLAG_OBJECT_MODE) != 0;
        if (g_InitialScreenFlags & HEADER_FLAG_STEAM_WORKSHOP)
            g_SteamWorkshop = true;
    }
    if (version >= 10 && !ReadName(r, 100, g_pGameDisplayName, "display name"))
        return false;
    if (version >= 13)
        g_SteamAppId = WAD_Int(body + 120);
    if (version >= 14)
        g_DebuggerServerPort = WAD_Int(body + 124);
    g_subFunctionsOption = version >= 15;
    // The save area is named after the project, so saved files of different games never mix.
    if (g_pGameProjectName && !LoadSave::SetGameName(g_pGameProjectName))
        dbg_csol->Output("The project name \"%s\" cannot name a save folder; the default is kept\n",
                         g_pGameProjectName);
    init_csol->Output("InitQSLFunctions\n");
    g_isTolvar = newFormat;
    InitQSLFunctions();
    return true;
}

bool Header_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("GEN8", body, size);
    if (r.Size() < 48)
        return r.Fail("the header is %u bytes, too short for its fields", r.Size());
    int version = body[1];
    int32_t rooms;
    if (!r.Word((uint32_t)Room_OrderPosition(version), rooms, "room order count"))
        return false;
    if (rooms < 0)
        return r.Fail("room order count %d is negative", rooms);
    uint32_t need = Header_NeededSize(version, g_isTolvar, (uint32_t)rooms);
    if (r.Size() < need)
        return r.Fail("the header is %u bytes; format version %d with %d rooms in the order needs %u", r.Size(),
                      version, rooms, need);
    g_pKZHeader = body;
    g_wadVersion = version;
    Game_Id = WAD_Int(body + 20);
    memcpy(Game_GUID, body + 24, sizeof Game_GUID);
    Room_Set_maxid(WAD_Int(body + 12));
    Room_Set_maxtileid(WAD_Int(body + 16));
    if (version >= 8)
        ReadWindow(body);
    if (!Room_LoadOrder(body))
        return r.Fail("no memory for a room order of %d rooms", rooms);
    if (g_fJSGarbageCollection)
        INITIALIZE_JavaScript();
    if (version >= 14 && g_isTolvar) {
        uint32_t at = need - 4;
        uint32_t bits = (uint32_t)WAD_Int(body + at);
        float speed;
        memcpy(&speed, &bits, sizeof speed);
        g_WadGameSpeed = speed;
        g_GameTimer.SetFrameRate(speed);
    }
    return true;
}

void Header_Free()
{
    CopyName(g_pZumoConfig, nullptr);
    CopyName(g_pGameProjectName, nullptr);
    CopyName(g_pGameDisplayName, nullptr);
    g_pKZHeader = nullptr;
}
