// The dispatch list: every chunk writer in the order the chunks appear in the file.
// Chunks whose writers do not exist yet keep their place in the comment lines, so a
// later writer goes in exactly there.
#include "ChunkWriters.h"

namespace
{
// Ties each chunk tag to its description section, its build phase and its functions. Row order and
// phase are independent: GEN8 stands first in the file but has the header phase, so it is built
// after the resources and texture pages. TPAG and TXTR share one wanted function, so images
// registered by other writers can bring in both; TXTR names no section and depends on that answer
// alone. Rows that leave out the last member get a null wanted.
const SChunkWriter kWriters[] = {
    {"GEN8", "header", true, kPhaseHeader, DataBuilder_WriteGEN8, nullptr},
    {"OPTN", "options", true, kPhaseResources, DataBuilder_WriteOPTN, nullptr},
    {"LANG", "languages", false, kPhaseResources, DataBuilder_WriteLANG, nullptr},
    {"EXTN", "extensions", false, kPhaseResources, DataBuilder_WriteEXTN, nullptr},
    {"SOND", "sounds", false, kPhaseResources, DataBuilder_WriteSOND, nullptr},
    {"AGRP", "audioGroups", false, kPhaseResources, DataBuilder_WriteAGRP, nullptr},
    {"SPRT", "sprites", false, kPhaseResources, DataBuilder_WriteSPRT, nullptr},
    {"BGND", "backgrounds", false, kPhaseResources, DataBuilder_WriteBGND, nullptr},
    {"PATH", "paths", false, kPhaseResources, DataBuilder_WritePATH, nullptr},
    {"SCPT", "scripts", false, kPhaseResources, DataBuilder_WriteSCPT, nullptr},
    {"GLOB", "globalScripts", false, kPhaseResources, DataBuilder_WriteGLOB, nullptr},
    {"SHDR", "shaders", false, kPhaseResources, DataBuilder_WriteSHDR, nullptr},
    {"FONT", "fonts", false, kPhaseResources, DataBuilder_WriteFONT, nullptr},
    {"TMLN", "timelines", false, kPhaseResources, DataBuilder_WriteTMLN, nullptr},
    {"OBJT", "objects", false, kPhaseResources, DataBuilder_WriteOBJT, nullptr},
    {"ROOM", "rooms", false, kPhaseResources, DataBuilder_WriteROOM, nullptr},
    {"TPAG", "textures", false, kPhaseTexturePages, DataBuilder_WriteTPAG, DataBuilder_PrepareTPAG,
     DataBuilder_WantTexturePages},
    {"CODE", "code", false, kPhaseResources, DataBuilder_WriteCODE, nullptr},
    {"VARI", "variables", false, kPhaseResources, DataBuilder_WriteVARI, nullptr},
    {"FUNC", "functions", false, kPhaseResources, DataBuilder_WriteFUNC, nullptr},
    {"STRG", "strings", true, kPhaseTextPool, DataBuilder_WriteSTRG, DataBuilder_PrepareSTRG},
    {"TXTR", nullptr, false, kPhaseTexturePages, DataBuilder_WriteTXTR, nullptr, DataBuilder_WantTexturePages},
    {"AUDO", "audio", false, kPhaseResources, DataBuilder_WriteAUDO, nullptr},
    {"EMBI", "embeddedImages", false, kPhaseResources, DataBuilder_WriteEMBI, nullptr},
};
} // namespace

// The count is taken from the table itself, so a new row needs no other change here. The rows are
// static: the pointer stays valid for the whole run and the caller must not free it.
const SChunkWriter* DataBuilder_ChunkWriters(int& count)
{
    count = static_cast<int>(sizeof kWriters / sizeof kWriters[0]);
    return kWriters;
}
