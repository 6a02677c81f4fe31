// The game options: defaults, the options chunk in its two layouts, the project's constants
// and the platform keys of options.ini. Two constant names are settings, not constants:
// "@@SleepMargin" and "@@DrawColour" are taken out before the rest are kept.

#include "gameloop/Options.h"

#include "audio/Audio.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "physics/PhysicsWorld.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "render/DrawColour.h"
#include "render/Graphics.h"
#include "rooms/GraphicsWindow.h"
#include "services/Steam.h"
#include "vm/VM.h"

#include <cstdlib>
#include <cstring>

// The project's constants as name and value texts, in the chunk's order.

bool option_fullscreen = false;
bool option_interpolate = false;
bool option_noborder = false;
bool option_showcursor = true;
int option_scale = 100;
bool option_sizeable = false;
bool option_stayontop = false;
int option_windowcolor = 0xFFFFFF;
bool option_changeresolution = false;
int option_colordepth = 0;
int option_resolution = 0;
int option_frequency = 0;
bool option_nobuttons = false;
int option_sync_vertex = 0;
bool option_screenkey = true;
bool option_helpkey = true;
bool option_quitkey = true;
bool option_savekey = true;
bool option_screenshotkey = true;
bool option_closeesc = true;
int option_priority = 0;
bool option_freeze = false;
bool option_showprogress = true;
const uint8_t* option_WADloadimage = nullptr;
bool option_loadtransparent = false;
int option_loadalpha = 255;
bool option_scaleprogress = true;
bool option_writeerrors = false;
bool option_CreationEventOrder = false;
bool option_use_front_touch = false;
bool option_use_rear_touch = false;
bool option_use_fast_collision = false;
bool option_fast_collision_compatibility = false;
bool g_DefaultOrient_landscape = false;
bool g_DefaultOrient_landscapeFlipped = false;
bool g_DefaultOrient_portrait = false;
bool g_DefaultOrient_portraitFlipped = false;

namespace {

// Byte offsets of the constant count within the chunk; the pairs start 4 bytes later. Each value
// is also the size of the fixed fields before it: the last older word sits at 136 and ends at 140,
// the last newer word sits at 56 and ends at 60.
constexpr uint32_t OLDER_CONSTANTS_AT = 140;
constexpr uint32_t NEWER_CONSTANTS_AT = 60;

bool Bit(uint32_t bits, int n) { return (bits >> n) & 1; }

// Leaves null tables and a count of 0, the state ReadConstants needs, because it appends at
// option_const_numb.
void FreeConstants()
{
    // After a failed allocation in ReadConstants the count is still 0, so this loop is skipped and
    // only the tables themselves are released.
    for (int i = 0; i < option_const_numb; ++i) {
        if (option_const_name)
            MemoryManager::Free(option_const_name[i]);
        if (option_const_val)
            MemoryManager::Free(option_const_val[i]);
    }
    MemoryManager::Free(option_const_name);
    MemoryManager::Free(option_const_val);
    option_const_name = option_const_val = nullptr;
    option_const_numb = 0;
}

// One 32-bit word per option at a fixed offset, any nonzero word counting as true. There are no
// bounds checks here: Option_Load has already made sure that the record reaches past the constant
// count.
void ReadOlderLayout(const uint8_t* b)
{
    auto flag = [&](uint32_t at) { return WAD_Int(b + at) != 0; };
    // Word 0 is also the marker Option_Load tests, so it is never negative here. A set
    // g_fInAWindow wins over the stored flag.
    option_fullscreen = flag(0) && !g_fInAWindow;
    option_interpolate = flag(4);
    g_UseNewAudio = flag(8);
    option_noborder = flag(12);
    option_showcursor = flag(16);
    option_scale = WAD_Int(b + 20);
    option_sizeable = flag(24);
    option_stayontop = flag(28);
    option_windowcolor = WAD_Int(b + 32);
    option_changeresolution = flag(36);
    option_colordepth = WAD_Int(b + 40);
    option_resolution = WAD_Int(b + 44);
    option_frequency = WAD_Int(b + 48);
    option_nobuttons = flag(52);
    option_sync_vertex = WAD_Int(b + 56);
    option_screenkey = flag(60);
    option_helpkey = flag(64);
    option_quitkey = flag(68);
    option_savekey = flag(72);
    option_screenshotkey = flag(76);
    option_closeesc = flag(80);
    option_priority = WAD_Int(b + 84);
    option_freeze = flag(88);
    option_showprogress = flag(92);
    option_loadtransparent = flag(108);
    option_loadalpha = flag(112) ? 1 : 0;
    option_scaleprogress = flag(116);
    option_writeerrors = flag(124);
    option_aborterrors = flag(128);
    option_variableerrors = flag(132);
    // Below version 5 the word is not used and option_CreationEventOrder keeps its present value.
    if (g_wadVersion >= 5)
        option_CreationEventOrder = flag(136);
    // This layout has no touch flags, so both are cleared here rather than left over from an
    // earlier load.
    option_use_front_touch = option_use_rear_touch = false;
}

// The switches are packed into the word at byte 8, and the numbers follow as words from byte 16.
// For example, bits 0x11 has bits 0 and 4 set, which asks for fullscreen and a visible cursor and
// leaves the other switches off. Bounds were checked by Option_Load.
void ReadNewerLayout(const uint8_t* b)
{
    uint32_t bits = (uint32_t)WAD_Int(b + 8);
    option_fullscreen = Bit(bits, 0) && !g_fInAWindow;
    option_interpolate = Bit(bits, 1);
    g_UseNewAudio = Bit(bits, 2);
    option_noborder = Bit(bits, 3);
    option_showcursor = Bit(bits, 4);
    option_sizeable = Bit(bits, 5);
    option_stayontop = Bit(bits, 6);
    option_changeresolution = Bit(bits, 7);
    option_nobuttons = Bit(bits, 8);
    option_screenkey = Bit(bits, 9);
    option_helpkey = Bit(bits, 10);
    option_quitkey = Bit(bits, 11);
    option_savekey = Bit(bits, 12);
    option_screenshotkey = Bit(bits, 13);
    option_closeesc = Bit(bits, 14);
    option_freeze = Bit(bits, 15);
    option_showprogress = Bit(bits, 16);
    option_loadtransparent = Bit(bits, 17);
    option_scaleprogress = Bit(bits, 18);
    option_writeerrors = Bit(bits, 20);
    option_aborterrors = Bit(bits, 21);
    option_variableerrors = Bit(bits, 22);
    if (g_wadVersion >= 5)
        option_CreationEventOrder = Bit(bits, 23);
    option_use_front_touch = Bit(bits, 24);
    option_use_rear_touch = Bit(bits, 25);
    option_use_fast_collision = Bit(bits, 26);
    option_fast_collision_compatibility = Bit(bits, 27);
    option_scale = WAD_Int(b + 16);
    option_windowcolor = WAD_Int(b + 20);
    option_colordepth = WAD_Int(b + 24);
    option_resolution = WAD_Int(b + 28);
    option_frequency = WAD_Int(b + 32);
    option_sync_vertex = WAD_Int(b + 36);
    option_priority = WAD_Int(b + 40);
    option_loadalpha = WAD_Int(b + 56) != 0 ? 1 : 0;
}

// Reads the constant pairs at byte at: the two setting names are applied, the rest kept in
// order. Every text is checked before anything changes.
bool ReadConstants(CChunkReader& r, uint32_t at)
{
    int32_t count;
    if (!r.List(at, 8, count, "constant count", "constants"))
        return false;
    // Each pair is two 4-byte text offsets, name then value, after the 4-byte count. With at = 60
    // the pairs begin at byte 64, so pair 2 has its name offset at 80 and its value offset at 84.
    const uint8_t* pairs = r.Body() + at + 4;
    int kept = 0;
    // First pass: checks each text and counts the entries to keep, so a bad pair returns before
    // any setting is applied or table allocated.
    for (int32_t i = 0; i < count; ++i) {
        const char *name, *value;
        if (!r.Text((uint32_t)WAD_Int(pairs + 8 * i), name, "constant %d name", i) ||
            !r.Text((uint32_t)WAD_Int(pairs + 8 * i + 4), value, "constant %d value", i))
            return false;
        // A missing name is an error because both passes hand it to strcmp; a missing value is
        // allowed and becomes an empty text in the second pass.
        if (!name)
            return r.Fail("constant %d has no name", i);
        if (strcmp(name, "@@SleepMargin") != 0 && strcmp(name, "@@DrawColour") != 0)
            ++kept;
    }
    // The tables get exactly the kept size: 3 pairs of which one is "@@DrawColour" give 2 slots.
    // When nothing is kept they stay null with a count of 0.
    if (kept > 0) {
        option_const_name = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)kept, __FILE__, __LINE__, true);
        option_const_val = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)kept, __FILE__, __LINE__, true);
        // One allocation may have succeeded, so FreeConstants releases whichever table exists and
        // nulls both.
        if (!option_const_name || !option_const_val) {
            FreeConstants();
            return r.Fail("no memory for %d constants", kept);
        }
    }
    // Second pass: reads the texts without checks, relying on the first. It must single out the
    // same two names as the first pass, or the writes would run past the tables.
    for (int32_t i = 0; i < count; ++i) {
        const char* name = WAD_Text((uint32_t)WAD_Int(pairs + 8 * i));
        uint32_t valueOff = (uint32_t)WAD_Int(pairs + 8 * i + 4);
        // Offset 0 stands for no value.
        const char* value = valueOff ? WAD_Text(valueOff) : "";
        if (strcmp(name, "@@SleepMargin") == 0) {
            g_SleepMargin = atoi(value);
        } else if (strcmp(name, "@@DrawColour") == 0) {
            // Base 0: a value written "0x..." is hexadecimal. The draw colour is a vertex colour:
            // it takes the draw alpha, or everything would be drawn transparent.
            g_InitialDrawColor = (uint32_t)strtoul(value, nullptr, 0);
            Draw_Color = GR_Color_To_D3DColor(g_InitialDrawColor, (uint32_t)Draw_Alpha);
        } else {
            // The tables own copies, which FreeConstants releases one by one. The count doubles as
            // the next free slot.
            option_const_name[option_const_numb] = KZStrDup(name);
            option_const_val[option_const_numb] = KZStrDup(value);
            ++option_const_numb;
        }
    }
    return true;
}

// An ini value: "True" 1, "False" 0, else its decimal number; false when the key is absent.
bool IniNumber(IniFile* ini, const char* key, int& out)
{
    // The null default is what tells an absent key from one with an empty value; out is then left
    // untouched.
    const char* v = ini->ReadString("Mac", key, nullptr);
    if (!v)
        return false;
    // The match is case-sensitive: "true" falls through to atoi and gives 0.
    out = strcmp(v, "True") == 0 ? 1 : strcmp(v, "False") == 0 ? 0 : atoi(v);
    return true;
}

} // namespace

void Option_Init()
{
    option_fullscreen = option_interpolate = option_noborder = option_sizeable = option_stayontop = false;
    option_changeresolution = option_nobuttons = option_freeze = option_loadtransparent = false;
    option_writeerrors = option_aborterrors = option_variableerrors = false;
    option_showcursor = option_screenkey = option_helpkey = option_quitkey = option_savekey = true;
    option_screenshotkey = option_closeesc = option_showprogress = option_scaleprogress = true;
    // Neither layout reader sets this one, so a load leaves it on.
    option_displayerrors = true;
    option_scale = 100;
    option_windowcolor = 0xFFFFFF;
    option_colordepth = option_resolution = option_frequency = option_sync_vertex = option_priority = 0;
    option_loadalpha = 255;
    option_WADloadimage = nullptr;
    FreeConstants();
}

// Checks come first and changes last. The option fields are written only after the record, the
// load image and the constants have been accepted, so a malformed chunk leaves them as they were,
// though the old constants may already be gone.
bool Option_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("OPTN", body, size);
    int32_t marker;
    if (!r.Word(0, marker, "layout marker"))
        return false;
    uint32_t constantsAt = OLDER_CONSTANTS_AT;
    uint32_t imageAt = 104;
    // The sign of the first word picks the layout: the older one keeps its fullscreen flag there,
    // the newer one a negative marker followed by a version.
    if (marker < 0) {
        int32_t layout;
        if (!r.Word(4, layout, "layout version"))
            return false;
        // Only version 2 of the newer layout is known; another keeps every default.
        if (layout != 2)
            return true;
        constantsAt = NEWER_CONSTANTS_AT;
        imageAt = 52;
    }
    // Covers the fixed fields and the constant count, 144 bytes for the older layout and 64 for
    // the newer, which is what lets the layout readers index the body directly.
    if (!r.Fits(0, constantsAt + 4, 1, "options record"))
        return false;
    // An offset of 0 means no load image. The address is held in a local until the constants have
    // been read too.
    int32_t image = WAD_Int(body + imageAt);
    const uint8_t* imageAddress = nullptr;
    if (image != 0 && !r.Record((uint32_t)image, 1, imageAddress, "load image"))
        return false;
    // Must precede ReadConstants, which overwrites the table pointers and appends from the current
    // count.
    FreeConstants();
    if (!ReadConstants(r, constantsAt))
        return false;
    if (marker < 0)
        ReadNewerLayout(body);
    else
        ReadOlderLayout(body);
    option_WADloadimage = imageAddress;
    GR_Window_Set_Color((uint32_t)option_windowcolor);
    return true;
}

void Option_Quit() { FreeConstants(); }

void Platform_SetupM(IniFile* ini)
{
    if (!ini)
        return;
    if (const char* name = ini->ReadString("Mac", "DisplayName", nullptr))
        PropagateGameName(name);
    if (const char* text = ini->ReadString("Mac", "Copyright", nullptr))
        PropagateCopyright(text);
    // The results are ignored on purpose of the absent case: a missing key leaves that version
    // number as it is.
    IniNumber(ini, "MajorVersion", g_MajorVersion);
    IniNumber(ini, "MinorVersion", g_MinorVersion);
    IniNumber(ini, "BuildVersion", g_BuildVersion);
    // The release id of the game service, kept here in place of the bundle's property list.
    if (const char* id = ini->ReadString("Mac", "KZMacSteamId", nullptr))
        MacAppSteamInit(id);
}

void Platform_Setup(IniFile* ini)
{
    if (!ini)
        return;
    Platform_SetupM(ini);
    int v;
    // v is set only when the key is present, so it is read only after a true result; otherwise the
    // flag keeps its value.
    if (IniNumber(ini, "OrientLandscape", v))
        g_DefaultOrient_landscape = v != 0;
    if (IniNumber(ini, "OrientLandscapeFlipped", v))
        g_DefaultOrient_landscapeFlipped = v != 0;
    if (IniNumber(ini, "OrientPortrait", v))
        g_DefaultOrient_portrait = v != 0;
    if (IniNumber(ini, "OrientPortraitFlipped", v))
        g_DefaultOrient_portraitFlipped = v != 0;
    // Called even when no orientation key was found, with the flags as they stand. The arguments
    // go landscape, portrait, then the two flipped ones, which is not the order the keys are read
    // in.
    RestrictOrientation(g_DefaultOrient_landscape, g_DefaultOrient_portrait, g_DefaultOrient_landscapeFlipped,
                        g_DefaultOrient_portraitFlipped);
    if (IniNumber(ini, "Debug", v)) {
        DebugMode = v != 0;
        // Only switching on has these effects; "Debug" set to 0 clears DebugMode and leaves the
        // display flags alone.
        if (DebugMode) {
            GraphicsPerf::ms_DisplayFlags = 2;
            CPhysicsWorld::SetDebugMode();
        }
    }
    if (IniNumber(ini, "Trace", v))
        g_fVMTrace = v != 0;
}
