// The chunk writers and the one list that orders them. The list is the file order
// the runner's loader relies on (header first, options before sounds, scripts before
// code and functions, texture-page entries before textures). A new chunk is one new
// writer file, its declaration here and one line in ChunkWriters.cpp.
#pragma once

class CBuildContext;
class CChunkBuffer;

// Writes one chunk body; false (with the error in the context) on bad input.
typedef bool (*FChunkWriter)(CBuildContext& ctx, CChunkBuffer& out);
// Runs before any chunk is written (e.g. to fix string-table indices); false on bad input.
typedef bool (*FChunkPrepare)(CBuildContext& ctx);
// Asked when the chunk's section is absent: true when the chunk is needed all the same (e.g.
// texture pages that other writers' images asked for).
typedef bool (*FChunkWanted)(CBuildContext& ctx);

struct SChunkWriter
{
    const char* tag;     // four-character chunk tag
    const char* section; // top-level description key it reads, or null
    bool always;         // written even when the section is absent
    int phase;           // build phase; file order is the list order whatever the phase
    FChunkWriter write;
    FChunkPrepare prepare; // null when the chunk needs no preparation
    FChunkWanted wanted = nullptr; // null: written only with its section (or always)
};

// Build phases: resources first, then the texture pages (they need every image the resources
// registered), the header (it needs the placed instance ids), then the text pool (it needs
// every text of every other chunk).
constexpr int kPhaseResources = 0;
constexpr int kPhaseTexturePages = 1;
constexpr int kPhaseHeader = 2;
constexpr int kPhaseTextPool = 3;
constexpr int kPhaseCount = 4;

// The writers in file order; count receives their number.
const SChunkWriter* DataBuilder_ChunkWriters(int& count);

// One writer per chunk (file order); each reads its own section of the description
// and reports its first bad field. PrepareSTRG fixes the "strings" indices first.
bool DataBuilder_WriteGEN8(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteOPTN(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteLANG(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteEXTN(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WritePATH(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteSCPT(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteGLOB(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteSHDR(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteFONT(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteTMLN(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteOBJT(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteROOM(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteCODE(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteVARI(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteFUNC(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteSTRG(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_PrepareSTRG(CBuildContext& ctx);
bool DataBuilder_WriteTPAG(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_PrepareTPAG(CBuildContext& ctx);
bool DataBuilder_WriteTXTR(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteEMBI(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteSPRT(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteBGND(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteSOND(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteAGRP(CBuildContext& ctx, CChunkBuffer& out);
bool DataBuilder_WriteAUDO(CBuildContext& ctx, CChunkBuffer& out);
// The texture-page chunks are written when any writer registered an image.
bool DataBuilder_WantTexturePages(CBuildContext& ctx);
