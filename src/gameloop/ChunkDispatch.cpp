// The chunk walks of both passes and the dispatch of each chunk to its reader. The container
// is checked whole before either walk, so every chunk head and body read below lies inside
// the file; the readers check what lies inside their chunks.

#include "gameloop/ChunkDispatch.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "audio/Audio.h"
#include "audio/AudioGroup.h"
#include "audio/Sound.h"
#include "core/CodeTables.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/Script.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/CodeChunks.h"
#include "gameloop/CodeRoles.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "gameloop/Language.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/ScriptLoad.h"
#include "gameloop/TextureChunk.h"
#include "gameloop/TimeLine.h"
#include "gameplay/Path.h"
#include "js/JavaScript.h"
#include "particles/Particles.h"
#include "render/EmbeddedImages.h"
#include "render/Shader.h"
#include "rooms/Camera.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"
#include "services/Extension.h"

#include <cstring>

namespace {

// False once the first pass failed; the second pass then reads nothing.
bool s_firstPassOk = false;

bool Is(const uint8_t* tag, const char* name) { return memcmp(tag, name, 4) == 0; }

bool SoundLoad(const uint8_t* body, int size, const uint8_t* base)
{
    return g_UseNewAudio ? Audio_Load(body, size, base) : Sound_Load(body, size, base);
}

bool GroupLoad(const uint8_t* body, int size, const uint8_t* base)
{
    return g_UseNewAudio ? AudioGroup_Load(body, size, base) : true;
}

bool AudioDataLoad(const uint8_t* body, int size, const uint8_t* base)
{
    return g_UseNewAudio ? Audio_WAVs(body, size, base, 0) : Sound_WAVs(body, size, base);
}

bool HeaderLoad(const uint8_t* body, int size, const uint8_t* base) { return Header_Load(body, size, base); }

bool LegacyHeaderLoad(const uint8_t* body, int size, const uint8_t* base)
{
    g_fileVersion = 700;
    return Header_Load(body, size, base);
}

bool EmbeddedLoad(const uint8_t* body, int size, const uint8_t* base)
{
    if (!EmbeddedImages_Load(body, size, base))
        return false;
    Part_SetupEmbeddedImages();
    return true;
}

bool Skip(const uint8_t*, int, const uint8_t*) { return true; }

struct SDispatch {
    const char* tag;
    FChunkReader reader;
};

// The second pass's readers, by tag.
const SDispatch kDispatch[] = {
    {"GEN7", LegacyHeaderLoad},
    {"GENL", LegacyHeaderLoad},
    {"GEN8", HeaderLoad},
    {"OPTN", Option_Load},
    {"LANG", CLangMan::Language_Load},
    {"EXTN", Extension_Load},
    {"SOND", SoundLoad},
    {"AGRP", GroupLoad},
    {"SPRT", Sprite_Load},
    {"BGND", Background_Load},
    {"PATH", Path_Load},
    {"SCPT", Script_Load},
    {"GLOB", GLOB_Load},
    {"SHDR", Shader_Load},
    {"FONT", Font_Load},
    {"TMLN", TimeLine_Load},
    {"OBJT", Object_Load},
    {"ROOM", Room_Load},
    {"TPAG", TexturePage_Load},
    {"CODE", Code_Patch},
    {"FUNC", FUNC_Load},
    {"TXTR", Texture_Load},
    {"AUDO", AudioDataLoad},
    {"EMBI", EmbeddedLoad},
    // Read by the first pass.
    {"VARI", Skip},
    {"STRG", Skip},
    // Known and ignored.
    {"HELP", Skip},
    {"STAT", Skip},
    {"RASP", Skip},
    {"PSPS", Skip},
    {"DAFL", Skip},
};

const SDispatch* Find(const uint8_t* tag)
{
    for (const SDispatch& d : kDispatch)
        if (Is(tag, d.tag))
            return &d;
    return nullptr;
}

// The first pass's chunks; false for a malformed one.
bool FirstPassChunk(const uint8_t* tag, const uint8_t* body, int size, bool& header)
{
    if (Is(tag, "GEN7") || Is(tag, "GEN8") || Is(tag, "GENL")) {
        // A second header would register every built-in function twice.
        if (header) {
            rel_csol->Output("ERROR: data file: a second header chunk\n");
            return false;
        }
        header = true;
        g_fileVersion = Is(tag, "GEN8") ? 800 : 700;
        return Header_FirstPass(body, size);
    }
    if (Is(tag, "CODE")) {
        init_csol->Output("Code_Load()\n");
        return Code_Load(body, size, g_pWADBaseAddress);
    }
    if (Is(tag, "STRG")) {
        init_csol->Output("ID_STRG\n");
        return STRG_Load(body, size, g_pWADBaseAddress);
    }
    if (Is(tag, "VARI")) {
        init_csol->Output("VARI_Load()\n");
        // The layout of the variable chunk depends on the header's version.
        if (!header) {
            rel_csol->Output("ERROR: data file: the variable chunk comes before the header\n");
            return false;
        }
        return VARI_Load(body, size, g_pWADBaseAddress);
    }
    return true;
}

} // namespace

bool GetResolution(uint8_t* buffer, int length)
{
    s_firstPassOk = false;
    WAD_SetFile(buffer, length);
    CodeChunks_Reset();
    if (g_pLLVMVars)
        g_nKZCode = g_pLLVMVars->nCodeCount;
    if (!WAD_CheckContainer(buffer, length, "data file"))
        return false;
    bool header = false;
    for (uint32_t pos = 8; pos < (uint32_t)length;) {
        const uint8_t* head = buffer + pos;
        int32_t size = WAD_Int(head + 4);
        if (size != 0 && !FirstPassChunk(head, head + 8, size, header))
            return false;
        pos += 8 + (uint32_t)size;
    }
    if (!header) {
        rel_csol->Output("ERROR: data file: no header chunk\n");
        return false;
    }
    s_firstPassOk = true;
    return true;
}

bool LoadGameData(uint8_t* buffer, int length)
{
    init_csol->Output("initialise everything!\n");
    Sound_Init();
    // The newer engine's sounds and groups of an earlier load point into its freed file.
    Audio_FreeSounds();
    g_AudioGroups.Finalise();
    Sprite_Init();
    Background_Init();
    Path_Init();
    Script_Init();
    Font_Init();
    TimeLine_Init();
    Object_Init();
    Room_Init();
    Option_Init();
    // Tables that point into a previously loaded file.
    Texture_Free();
    CLangMan::Free();
    if (g_isTolvar) {
        g_CM.Clean();
        CreateDefaultCamera();
    }
    CodeBinding_PrepareVariables();
    // NOTE: the first pass checked this same buffer; a file it did not accept is not read.
    if (!s_firstPassOk || buffer != g_pGameFileBuffer || length != g_GameFileLength ||
        !WAD_CheckContainer(buffer, length, "data file"))
        return false;
    bool result = true;
    for (uint32_t pos = 8; pos < (uint32_t)length;) {
        const uint8_t* head = buffer + pos;
        int32_t size = WAD_Int(head + 4);
        char tag[5];
        WAD_TagText(head, tag);
        init_csol->Output("Process Chunk: %s   %d\n", tag, size);
        pos += 8 + (uint32_t)size;
        if (size == 0)
            continue;
        const SDispatch* d = Find(head);
        if (!d) {
            dbg_csol->Output("unknown Chunk %s:%d\n", tag, WAD_Int(head));
            result = false;
            continue;
        }
        if (!d->reader(head + 8, size, buffer)) {
            rel_csol->Output("ERROR: data file chunk %s could not be read; the game is not loaded\n", tag);
            return false;
        }
    }
    if (!CodeRoles_Check())
        return false;
    if (g_fCompiledToVM && !Code_CheckBytecode())
        return false;
    if (g_fJSGarbageCollection)
        JS_ResourceSetup();
    CodeBinding_BindTables();
    return result;
}

bool RunnerLoadWad()
{
    init_csol->Output("LoadGameData()\n");
    return LoadGameData(g_pGameFileBuffer, g_GameFileLength);
}
