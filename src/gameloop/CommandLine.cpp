// The command line: cuts the text into tokens, records every token and applies the switches.
// Tokens and the token table grow as needed, so no command line is too long; bytes of 128 and
// above are token characters (file names may be UTF-8).

#include "gameloop/CommandLine.h"

#include "audio/Sound.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "physics/PhysicsWorld.h"
#include "render/Graphics.h"
#include "services/Extension.h"
#include "services/Steam.h"
#include "vm/VM.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Slots allocated in g_pArgV, while g_nArgC counts the slots in use. It must go back to 0 whenever
// the table is freed, because AppendArg relies on it alone to decide whether to grow.
int s_argCapacity = 0;

// The table starts with 16 slots and doubles when full, so the 17th token grows it to 32. If the
// resize fails the token is dropped, and the count and capacity stay as they were.
void AppendArg(const char* token)
{
    if (g_nArgC >= s_argCapacity) {
        int grown = s_argCapacity ? 2 * s_argCapacity : 16;
        if (!MemoryManager::SetLength((void**)&g_pArgV, sizeof(char*) * (size_t)grown, __FILE__, __LINE__))
            return;
        s_argCapacity = grown;
    }
    g_pArgV[g_nArgC++] = KZStrDup(token);
}

void FreeArgs()
{
    // The strings go before the table, since the table holds the only pointers to them.
    for (int i = 0; i < g_nArgC; ++i)
        MemoryManager::Free(g_pArgV[i]);
    MemoryManager::Free(g_pArgV);
    g_pArgV = nullptr;
    g_nArgC = 0;
    s_argCapacity = 0;
}

// Replaces a name with a copy of text (null clears it).
void SetName(char*& name, const char* text)
{
    // The old name is freed before text is copied, so text must not point into the name being
    // replaced.
    MemoryManager::Free(name);
    name = text ? KZStrDup(text) : nullptr;
}

// Space, tab, line breaks and the other control characters separate tokens. Zero is left out
// because it ends the text.
bool IsSeparator(unsigned char c) { return c >= 1 && c <= 32; }

// Reads one token from pos into token; the position after it, or -1 when only separators
// were left.
int ReadToken(const char* text, int pos, std::string& token)
{
    token.clear();
    while (text[pos] && IsSeparator((unsigned char)text[pos]))
        ++pos;
    if (!text[pos])
        return -1;
    bool quoted = false;
    // A quote toggles grouping anywhere in a token and is not stored: a"b c"d becomes the single
    // token ab cd. An unclosed quote runs to the end of the text, and a bare pair of quotes yields
    // an empty token that still counts as one.
    for (; text[pos]; ++pos) {
        unsigned char c = (unsigned char)text[pos];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c))
            break;
        token += (char)c;
    }
    // The position stays on the separator, and the next call skips it. For "ab cd" successive
    // calls return 2, 5 and then -1.
    return pos;
}

// Covers just the flags listed here. Others that ApplyWords sets, such as g_fHeadless or
// g_fVMTrace, carry over from one command line to the next.
void ResetSwitches()
{
    DebugMode = false;
    ExtDisabled = false;
    g_IO_Record = false;
    g_IO_Playback = false;
    g_fVMUse = true;
    g_fNoAudio = false;
    g_fInAWindow = false;
    GraphicsPerf::ms_DisplayFlags = 0;
}

void SetDebugOn()
{
    DebugMode = true;
    // This assigns the display flags, while -audiodebug adds 16 to them, so -debug followed by
    // -audiodebug ends with 18.
    GraphicsPerf::ms_DisplayFlags = 2;
    CPhysicsWorld::SetDebugMode();
}

void PlayerLink(const char* token)
{
    std::string arg(token);
    if (!arg.empty() && arg.back() == '/')
        arg.pop_back();
    size_t skip = arg.compare(0, 11, "wzplayer://") == 0 ? 11 : 9;
    SetName(g_pPlayerLaunchArg, arg.size() > skip ? arg.c_str() + skip : "");
}

// Applies the recorded words in order; words that take arguments consume the next words.
void ApplyWords(const std::vector<std::string>& words)
{
    size_t i = 0;
    // Moves i onto the word it returns, so the loop never tests that word as a switch: in "-game
    // -debug" the game is named -debug. After the last word it returns null and i stays put.
    auto next = [&]() -> const char* { return i + 1 < words.size() ? words[++i].c_str() : nullptr; };
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "-debug") {
            // Only before a game is named: a game started from another keeps its own setting.
            if (!g_pGameName)
                SetDebugOn();
        } else if (w == "-trace") {
            g_fVMTrace = true;
        } else if (w == "-ext") {
            ExtDisabled = true;
        } else if (w == "-noerrors") {
            option_displayerrors = false;
        } else if (w == "-oldexec") {
            g_fVMUse = false;
        } else if (w == "-noaudio") {
            g_fNoAudio = true;
        } else if (w == "-inawindow") {
            g_fInAWindow = true;
        } else if (w == "-game") {
            const char* name = next();
            // A missing name clears g_pGameName. Once a name is set, a later -debug is ignored.
            SetName(g_pGameName, name);
        } else if (w == "-exit") {
            SetName(g_pExitGame_CMD, next());
        } else if (w == "-dir") {
            SetName(g_pExitDir_CMD, next());
        } else if (w == "-record" || w == "-playback") {
            (w == "-record" ? g_IO_Record : g_IO_Playback) = true;
            // Recording and playback share this one file name, so the last of the two switches
            // decides it.
            SetName(g_pIO_RecordFileName, next());
        } else if (w == "-steam") {
            g_SteamWorkshop = true;
        } else if (w == "-software") {
            g_SoftwareVertexProcessing = true;
        } else if (w == "-intel") {
            g_IntelHWMode = true;
            g_bManualClear = true;
        } else if (w == "-audiodebug") {
            GraphicsPerf::ms_DisplayFlags |= 16;
        } else if (w == "-networkdebug") {
            g_DebugNetworkOutput = true;
        } else if (w == "-vanillaGFX") {
            g_bVanillaGFX = true;
        } else if (w == "-output") {
            g_ConsoleOutput = true;
            SetName(g_ConsoleOutputFileName, next());
        } else if (w == "-debugoutput") {
            // From here on the start-up progress lines are printed.
            Console_SetInitOutput(true);
            g_DebugConsoleOutput = true;
            SetName(g_DebugConsoleOutputFileName, next());
        } else if (w == "-headless") {
            g_fHeadless = true;
            // This flag makes CommandLine_AfterFirstRoomCreationCode end the process.
            g_fExitAfterFirstRoomCreationCode = true;
            g_fInhibitDefaultOutput = true;
            g_fNoErrorWindow = true;
            g_fDisableWindow = true;
        } else if (w == "-profiledump") {
            SetName(g_ProfileDumpFileName, next());
            const char* interval = next();
            // The second argument is the interval. A missing one, or text that atoi finds no
            // number in, gives 0.
            g_ProfileDumpInterval = interval ? atoi(interval) : 0;
        } else if (w.compare(0, 9, "wzplayer:") == 0) {
            PlayerLink(w.c_str());
        } else if (w == "-sleepmargin") {
            const char* margin = next();
            g_SleepMargin = margin ? atoi(margin) : 0;
            // Set even when the margin is missing, in which case the override is 0.
            g_OverrideSleepMargin = true;
        } else if (w == "-multivb") {
            g_OverrideVBmethod = true;
            g_UseSingleDynamicVB = false;
        } else if (w == "-novb") {
            g_OverrideVBmethod = true;
            g_UseDrawPrimitiveUP = true;
        } else if (w == "-compresstextures") {
            g_CompressTextures = true;
        } else if (w == "-manualvsync") {
            g_ManualVSync = true;
        } else if (w == "-nodirectinput") {
            g_NoDirectInput = true;
        }
    }
}

} // namespace

int GetNextCmd(int pos, const char* text)
{
    if (!text || pos < 0)
        return pos;
    std::string token;
    int after = ReadToken(text, pos, token);
    // Only separators were left: nothing is appended, and the end of the text is returned so that
    // the caller's scan can stop.
    if (after < 0)
        return (int)strlen(text);
    AppendArg(token.c_str());
    return after;
}

void ProcessCommandLine(const char* text)
{
    if (!text) {
        // The recorded tokens and the names set earlier are kept in this case.
        ResetSwitches();
        return;
    }
    std::vector<std::string> words;
    std::string token;
    for (int pos = 0; (pos = ReadToken(text, pos, token)) >= 0;)
        words.push_back(token);
    // The pointers are taken only once words is complete, since a growing vector may move its
    // strings.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    ProcessCommandArguments((int)argv.size(), argv.data());
}

void ProcessCommandArguments(int argc, const char* const* argv)
{
    ResetSwitches();
    // The old tokens are gone before argv is read, so argv must not point into g_pArgV.
    FreeArgs();
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        // A null entry becomes an empty word, which keeps the recorded positions in step with
        // argv.
        const char* w = argv && argv[i] ? argv[i] : "";
        AppendArg(w);
        words.emplace_back(w);
    }
    ApplyWords(words);
}

void CommandLine_Free()
{
    FreeArgs();
    SetName(g_pExitGame_CMD, nullptr);
    SetName(g_pExitDir_CMD, nullptr);
    SetName(g_pIO_RecordFileName, nullptr);
    SetName(g_pPlayerLaunchArg, nullptr);
    SetName(g_ProfileDumpFileName, nullptr);
    SetName(g_ConsoleOutputFileName, nullptr);
    SetName(g_DebugConsoleOutputFileName, nullptr);
}

void CommandLine_AfterFirstRoomCreationCode()
{
    if (!g_fExitAfterFirstRoomCreationCode)
        return;
    fflush(stdout);
    fflush(stderr);
    exit(0);
}
