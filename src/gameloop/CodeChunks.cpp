// The code, string, variable, function and global-script chunks. Variable and function
// references in bytecode form chains through the file: the first position is stored in the
// chunk, each operand word holds the distance to the next one until it is patched. Every
// position of a chain is checked to lie inside the file before its word is read or written,
// and a chain cannot be longer than the file has instructions.

#include "gameloop/CodeChunks.h"

#include "core/CodeTables.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/VariableNames.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "vm/VM.h"

#include <cstdio>
#include <string>

int g_KZStringCount = 0;
const uint8_t* g_ppKZString = nullptr;
const uint8_t* g_ppVariables = nullptr;
int g_VariableCount = 0;

namespace {

void FreeLocalNames()
{
    for (int i = 0; i < g_numFunctionsForLocalVars; ++i) {
        SLocalVariableNames& f = g_localVariableNamesForFunctions[i];
        for (int j = 0; j < f.m_count; ++j)
            MemoryManager::Free(f.m_ppNames[j]);
        MemoryManager::Free(f.m_ppNames);
        MemoryManager::Free(f.m_pFunctionName);
    }
    MemoryManager::Free(g_localVariableNamesForFunctions);
    g_localVariableNamesForFunctions = nullptr;
    g_numFunctionsForLocalVars = 0;
}

constexpr uint32_t CHAIN_ENTRY = 12; // {name, reference count, first reference}
constexpr uint32_t VARI_ENTRY = 20;  // {name, scope kind, id, reference count, first reference}

uint64_t FileLength() { return (uint64_t)(g_pWADEndAddress - g_pWADBaseAddress); }

// A fatal load error of a name the runner cannot resolve.
bool UnresolvedName(const char* what, const char* name)
{
    std::string text = std::string("Error on load\nUnable to find ") + what + " " + name + "\n";
    Error_Show(text.c_str(), true);
    return false;
}

// Walks count references from the instruction at file offset first. At each one the
// operand word (4 bytes after the instruction) is replaced by patch(old) and the walk moves
// by distance(old) bytes.
template <class FPatch, class FDistance>
bool WalkChain(CChunkReader& r, int32_t count, uint32_t first, FPatch patch, FDistance distance, const char* name)
{
    // Each reference is an instruction with an operand: at least 8 bytes of the file.
    if (count < 0 || (uint64_t)count > FileLength() / 8)
        return r.Fail("%s: reference count %d does not fit the file", name, count);
    int64_t p = first;
    for (int32_t k = 0; k < count; ++k) {
        if (p < 8 || (uint64_t)p + 8 > FileLength())
            return r.Fail("%s: reference %d at offset %lld lies outside the file", name, k, (long long)p);
        uint8_t* operand = WAD_Writable(g_pWADBaseAddress + p + 4);
        if (!operand)
            return r.Fail("%s: the file cannot be patched", name);
        uint32_t old = (uint32_t)WAD_Int(operand);
        WAD_SetInt(operand, (int32_t)patch(old));
        p += distance(old);
    }
    return true;
}

// The low n bits of a word as a signed number.
int64_t SignedLowBits(uint32_t word, int n)
{
    uint32_t mask = (1u << n) - 1;
    uint32_t v = word & mask;
    return (v & (1u << (n - 1))) ? (int64_t)v - (int64_t)(mask + 1ull) : (int64_t)v;
}

// The name of variable entry k, whose name offset is the entry's first word; false (reported)
// when it has none or it lies outside the file.
bool VariableName(CChunkReader& r, const uint8_t* e, uint32_t k, const char*& name)
{
    if (!r.Text((uint32_t)WAD_Int(e), name, "variable %u name", k))
        return false;
    return name ? true : r.Fail("variable %u has no name", k);
}

// Writes variable id (-1: unresolved, a fatal load error) into the low 28 bits of each operand
// along its chain; the distance to the next reference is the operand's low distanceBits bits.
bool PatchVariable(CChunkReader& r, int id, const char* name, int32_t count, uint32_t first, int distanceBits)
{
    if (id < 0)
        return UnresolvedName("variable", name);
    auto patch = [id](uint32_t old) { return (old & 0xF0000000u) | ((uint32_t)id & 0x0FFFFFFFu); };
    auto distance = [distanceBits](uint32_t old) { return SignedLowBits(old, distanceBits); };
    return WalkChain(r, count, first, patch, distance, name);
}

// Checks a code entry: its name and its bytecode inside the file.
bool CheckCodeEntry(CChunkReader& r, int i, uint32_t off)
{
    const uint8_t* rec;
    if (!r.Record(off, g_subFunctionsOption ? 20 : 8, rec, "code entry %d", i))
        return false;
    const char* name;
    if (!r.Text((uint32_t)WAD_Int(rec), name, "code entry %d name", i))
        return false;
    int32_t length = WAD_Int(rec + 4);
    if (length < 0)
        return r.Fail("code entry %d: bytecode length %d is negative", i, length);
    int64_t start = g_subFunctionsOption ? (int64_t)off + 12 + WAD_Int(rec + 12) : (int64_t)off + 8;
    if (start < 8 || (uint64_t)start + (uint32_t)length > FileLength())
        return r.Fail("code entry %d: %d bytes of bytecode at offset %lld lie outside the file", i, length,
                      (long long)start);
    return true;
}

// Rewrites the old opcodes of one bytecode block in place; every instruction and operand must
// lie inside the block.
bool RewriteOldCode(CChunkReader& r, int entry, uint8_t* code, uint32_t length)
{
    uint32_t pos = 0;
    while (pos < length) {
        if (pos + 4 > length)
            return r.Fail("code entry %d: an instruction at byte %u runs past its bytecode", entry, pos);
        uint32_t word = (uint32_t)WAD_Int(code + pos);
        uint32_t size = 4 + ((word & 0x40000000u) ? (uint32_t)ParamSize((int)((word >> 16) & 0xF)) : 0);
        if ((uint64_t)pos + size > length)
            return r.Fail("code entry %d: the operand at byte %u runs past its bytecode", entry, pos);
        WAD_SetInt(code + pos, (int32_t)RewriteOldCodeInstruction(word));
        pos += size;
    }
    return true;
}

} // namespace

void CodeChunks_Reset()
{
    g_KZStringCount = 0;
    g_ppKZString = nullptr;
    g_ppVariables = nullptr;
    g_VariableCount = 0;
    g_ppKZCode = nullptr;
    g_fCompiledToVM = false;
    g_fKZC = true;
    g_numGlobalScripts = 0;
    g_pGlobalScripts = nullptr;
}

bool Code_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("CODE", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "code count", "code entry offsets"))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!CheckCodeEntry(r, i, (uint32_t)WAD_Int(body + 4 + 4 * i)))
            return false;
    g_nKZCode = count;
    g_ppKZCode = (const int32_t*)(body + 4);
    g_fCompiledToVM = count > 0;
    // A game carrying bytecode runs it; one without runs the project's compiled code.
    if (g_fCompiledToVM)
        g_fKZC = false;
    return true;
}

bool Code_CheckBytecode()
{
    for (int i = 0; i < g_nKZCode && g_ppKZCode; ++i) {
        uint32_t off = (uint32_t)Code_TableWord(g_ppKZCode, i);
        const uint8_t* rec = WAD_At(off, g_subFunctionsOption ? 20 : 8);
        if (!rec)
            return false;
        int32_t length = WAD_Int(rec + 4);
        int64_t start = g_subFunctionsOption ? (int64_t)off + 12 + WAD_Int(rec + 12) : (int64_t)off + 8;
        const uint8_t* code = start > 0 && length >= 0 ? WAD_At((uint32_t)start, (uint32_t)length) : nullptr;
        const char* name = WAD_Text((uint32_t)WAD_Int(rec));
        if (!code) {
            rel_csol->Output("ERROR: data file chunk CODE: code entry %d (%s): its bytecode lies outside the file\n", i,
                             name ? name : "");
            return false;
        }
        uint32_t at = 0;
        if (const char* why = VMBuffer_Check(code, (uint32_t)length, g_KZStringCount, &at)) {
            rel_csol->Output("ERROR: data file chunk CODE: code entry %d (%s): byte %u: %s\n", i, name ? name : "", at, why);
            return false;
        }
    }
    return true;
}

bool STRG_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("STRG", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "string count", "string offsets"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        const uint8_t* rec;
        if (!r.Record(off, 4, rec, "string %d", i))
            return false;
        uint32_t length = (uint32_t)WAD_Int(rec);
        const uint8_t* text;
        // The text and its terminating NUL.
        if (!r.Record(off + 4, 0, text, "string %d text", i) || (uint64_t)off + 4 + length + 1 > FileLength())
            return r.Fail("string %d: %u bytes at offset %u run past the end of the file", i, length, off + 4);
        if (text[length] != 0)
            return r.Fail("string %d: its text does not end after its %u bytes", i, length);
    }
    g_KZStringCount = count;
    g_ppKZString = body + 4;
    return true;
}

const char* Code_String(int index, int* length)
{
    if (index < 0 || index >= g_KZStringCount || !g_ppKZString)
        return nullptr;
    // NOTE: checked at each use: since the load, reference chains may have written into the
    // table or a record.
    uint32_t off = (uint32_t)WAD_Int(g_ppKZString + 4 * index);
    const uint8_t* rec = WAD_At(off, 4);
    if (!rec)
        return nullptr;
    uint32_t size = (uint32_t)WAD_Int(rec);
    const uint8_t* text = WAD_Span(off + 4, (uint64_t)size + 1);
    if (!text || text[size] != 0)
        return nullptr;
    if (length)
        *length = (int)size;
    return (const char*)text;
}

bool VARI_Load(const uint8_t* body, int size, const uint8_t* base)
{
    g_nGlobalVariables = g_nInstanceVariables = g_nLocalVariables = 0;
    if (g_wadVersion < 15)
        return OLD_VARI_Load(body, size, base);
    CChunkReader r("VARI", body, size);
    int32_t globals, instances, locals;
    if (!r.Word(0, globals, "global variable count") || !r.Word(4, instances, "instance variable count") ||
        !r.Word(8, locals, "local variable count"))
        return false;
    if (instances == 0)
        instances = 2;
    if (globals < 0 || instances < 0 || locals < 0 || locals > VARIABLE_SLOT_LIMIT)
        return r.Fail("variable counts %d, %d and %d are out of range", globals, instances, locals);
    if (!Code_Variable_Init(globals, instances, 0))
        return r.Fail("variable counts %d and %d are out of range", globals, instances);
    g_nGlobalVariables = globals;
    g_nInstanceVariables = instances;
    g_nLocalVariables = locals;
    init_csol->Output("got %d global variables\n", globals);
    init_csol->Output("got %d instance variables\n", instances);
    init_csol->Output("got %d local variables\n", locals);
    if ((r.Size() - 12) % VARI_ENTRY != 0)
        return r.Fail("%u bytes of variable entries are not whole %u-byte entries", r.Size() - 12, VARI_ENTRY);
    for (uint32_t at = 12, k = 0; at < r.Size(); at += VARI_ENTRY, ++k) {
        const uint8_t* e = body + at;
        const char* name;
        if (!VariableName(r, e, k, name))
            return false;
        int32_t kind = WAD_Int(e + 4);
        int32_t slot = WAD_Int(e + 8);
        if (slot == VARIABLE_SCOPE_BUILTIN)
            kind = VARIABLE_SCOPE_BUILTIN;
        int id = Code_Variable_Find_Set(name, kind, slot);
        if (!PatchVariable(r, id, name, WAD_Int(e + 12), (uint32_t)WAD_Int(e + 16), 28))
            return false;
    }
    g_ppVariables = body;
    g_VariableCount = (int)(r.Size() / 4);
    return true;
}

bool OLD_VARI_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("VARI", body, size);
    if (r.Size() % CHAIN_ENTRY != 0)
        return r.Fail("%u bytes are not whole %u-byte variable entries", r.Size(), CHAIN_ENTRY);
    for (uint32_t at = 0, k = 0; at < r.Size(); at += CHAIN_ENTRY, ++k) {
        const uint8_t* e = body + at;
        const char* name;
        if (!VariableName(r, e, k, name))
            return false;
        int id = Code_Variable_Find(name);
        if (!PatchVariable(r, id, name, WAD_Int(e + 4), (uint32_t)WAD_Int(e + 8), 29))
            return false;
    }
    g_ppVariables = body;
    g_VariableCount = (int)(r.Size() / 4);
    return true;
}

namespace {

// The function entries from byte at: each name's call index along its chain.
bool PatchFunctions(CChunkReader& r, uint32_t at, uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k, at += CHAIN_ENTRY) {
        const uint8_t* e = r.Body() + at;
        const char* name;
        if (!r.Text((uint32_t)WAD_Int(e), name, "function %u name", k))
            return false;
        int index = -1;
        if (!name || !Code_Function_Find(name, &index))
            return UnresolvedName("function", name ? name : "");
        auto patch = [index](uint32_t) { return (uint32_t)index; };
        auto distance = [](uint32_t old) { return (int64_t)(int32_t)old; };
        if (!WalkChain(r, WAD_Int(e + 4), (uint32_t)WAD_Int(e + 8), patch, distance, name))
            return false;
    }
    return true;
}

} // namespace

bool FUNC_Load(const uint8_t* body, int size, const uint8_t* base)
{
    if (g_wadVersion < 15)
        return OLD_FUNC_Load(body, size, base);
    CChunkReader r("FUNC", body, size);
    int32_t count;
    if (!r.List(0, CHAIN_ENTRY, count, "function count", "function entries"))
        return false;
    if (!PatchFunctions(r, 4, (uint32_t)count))
        return false;
    uint32_t names = 4 + CHAIN_ENTRY * (uint32_t)count;
    int32_t unused;
    if (!r.Word(names, unused, "local-variable names count"))
        return false;
    if (!Code_Variable_Read_Local_Names(body + names))
        return r.Fail("the local-variable names block does not lie inside the file");
    return true;
}

bool OLD_FUNC_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("FUNC", body, size);
    if (r.Size() % CHAIN_ENTRY != 0)
        return r.Fail("%u bytes are not whole %u-byte function entries", r.Size(), CHAIN_ENTRY);
    return PatchFunctions(r, 0, r.Size() / CHAIN_ENTRY);
}

int RewriteOldOpcode(int old)
{
    if (old >= 1 && old <= 16)
        return old + 4;
    if (old >= 17 && old <= 22)
        return 21;
    if (old >= 23 && old <= 30)
        return old - 1;
    return old;
}

uint32_t RewriteOldCodeInstruction(uint32_t word)
{
    int old = (int)((word >> 24) & 0x1F);
    int now = RewriteOldOpcode(old);
    uint32_t out = (word & ~0x1F000000u) | ((uint32_t)now << 24);
    if (now == 21) {
        uint32_t kind = (((word >> 24) & 0xFF) - 16) & 0xFF;
        out = (out & ~0x0000FF00u) | (kind << 8);
    }
    return out;
}

bool Code_Patch(const uint8_t* body, int size, const uint8_t* base)
{
    // From format 15 nothing is rewritten.
    if (g_wadVersion >= 15 || !g_ppKZCode)
        return true;
    CChunkReader r("CODE", body, size);
    for (int i = 0; i < g_nKZCode; ++i) {
        uint32_t off = (uint32_t)Code_TableWord(g_ppKZCode, i);
        // NOTE: checked again: since the first pass, reference chains may have written into
        // the entry list or an entry's length.
        if (!CheckCodeEntry(r, i, off))
            return false;
        const uint8_t* rec = WAD_At(off, 8);
        uint32_t length = (uint32_t)WAD_Int(rec + 4);
        if (length == 0)
            continue;
        uint8_t* code = WAD_Writable(rec + 8);
        if (!code)
            return r.Fail("code entry %d cannot be patched", i);
        if (!RewriteOldCode(r, i, code, length))
            return false;
    }
    return true;
}

bool GLOB_Load(const uint8_t* body, int size, const uint8_t* base)
{
    CChunkReader r("GLOB", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "global script count", "global scripts"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t code = WAD_Int(body + 4 + 4 * i);
        if (code < 0 || code >= g_nKZCode)
            return r.Fail("global script %d: code index %d is not below the code count %d", i, code, g_nKZCode);
    }
    g_numGlobalScripts = count;
    g_pGlobalScripts = (const int32_t*)(body + 4);
    return true;
}

const uint8_t* Code_Variable_Read_Local_Names(const uint8_t* block)
{
    FreeLocalNames();
    auto bad = [](const char* what) -> const uint8_t* {
        rel_csol->Output("ERROR: local variable names: %s outside the data file\n", what);
        FreeLocalNames();
        return nullptr;
    };
    if (!block || !g_pWADBaseAddress || block < g_pWADBaseAddress || block >= g_pWADEndAddress)
        return bad("block");
    const uint8_t* p = block;
    auto fits = [&](uint64_t n) { return (uint64_t)(g_pWADEndAddress - p) >= n; };
    if (!fits(4))
        return bad("function count");
    int32_t n = WAD_Int(p);
    p += 4;
    // Every function takes at least 8 bytes, so a count beyond what is left is corrupt.
    if (n < 0 || !fits((uint64_t)n * 8))
        return bad("function count");
    if (n > 0) {
        g_localVariableNamesForFunctions =
            (SLocalVariableNames*)MemoryManager::Alloc(sizeof(SLocalVariableNames) * (size_t)n, __FILE__, __LINE__, true);
        if (!g_localVariableNamesForFunctions)
            return bad("memory for the names of");
    }
    for (int32_t i = 0; i < n; ++i) {
        if (!fits(8))
            return bad("function record");
        int32_t count = WAD_Int(p);
        uint32_t nameOff = (uint32_t)WAD_Int(p + 4);
        p += 8;
        if (count < 0 || !fits((uint64_t)count * 8))
            return bad("local count");
        SLocalVariableNames& f = g_localVariableNamesForFunctions[i];
        ++g_numFunctionsForLocalVars;
        if (nameOff != 0) {
            const char* fn = WAD_Text(nameOff);
            if (!fn)
                return bad("function name");
            f.m_pFunctionName = KZStrDup(fn);
        }
        if (count > 0) {
            f.m_ppNames = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)count, __FILE__, __LINE__, true);
            if (!f.m_ppNames)
                return bad("memory for the locals of");
        }
        f.m_count = count;
        for (int32_t j = 0; j < count; ++j) {
            uint32_t off = (uint32_t)WAD_Int(p + 8 * j + 4);
            if (off != 0) {
                const char* local = WAD_Text(off);
                if (!local)
                    return bad("local name");
                f.m_ppNames[j] = KZStrDup(local);
            }
        }
        p += (size_t)count * 8;
    }
    return p;
}
