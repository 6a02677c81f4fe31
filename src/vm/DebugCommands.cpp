// The data commands of the debugger link: each reads its request data with bounds checks and
// writes its answer into the reply; a request whose counts or lengths do not fit its packet is
// dropped whole with a console line. Also the evaluation of watches.

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/CodeChunks.h"
#include "gameloop/Header.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "services/sockets/Socket.h"
#include "vm/DebugWatchCheck.h"
#include "vm/DebugWrite.h"
#include "vm/DebugWriters.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"
#include "vm/VM.h"
#include "vm/VMBuffer.h"
#include "vm/VMDebug.h"

#include <cstring>
#include <string>
#include <vector>

// The strings of the watch being evaluated (pushed by watch-string instructions).
std::vector<std::string> g_ppDebugPatchStrings;

// The pointer leads into g_ppDebugPatchStrings and is good until that vector is cleared, which
// happens when the next watch is read and after a watch is answered. An index outside the list
// gives null.
const char* VM_WatchString(int index)
{
    return index >= 0 && (size_t)index < g_ppDebugPatchStrings.size() ? g_ppDebugPatchStrings[(size_t)index].c_str() : nullptr;
}

namespace {

// These numbers are part of the link's protocol and must match what the debugger sends, so
// existing ones cannot be renumbered. CMD_BATCH is handled in Debug_GetData and not in
// ReadCommand.
enum eDataCommand : int {
    CMD_PING = 1,
    CMD_INSTANCES = 7,
    CMD_OBJECTS = 8,
    CMD_WATCHES = 10,
    CMD_UPDATE = 11,
    CMD_ARRAYS = 12,
    CMD_STRUCTURES = 13,
    CMD_BUFFERS = 16,
    CMD_POKE = 17,
    CMD_TEXTURES = 18,
    CMD_BATCH = 19,
};

constexpr int BUFFER_BLOCK = 1024;
constexpr int ARRAY_ROWS_SENT = 10;
constexpr uint32_t WATCH_STRING_WORD = 0xC0070000u;
// The bits of a reference word that survive when a variable id is patched in: 0xA0000005 patched
// with id 100003 (0x186A3) becomes 0xA00186A3. REF_SCOPE_IN_WORD lies within them, so patching
// does not disturb it.
constexpr uint32_t PATCH_TOP_BITS = 0xF0000000u;
constexpr uint32_t REF_SCOPE_IN_WORD = 0x20000000u;
// Data files before this version number their variables by the run-time name table.
constexpr int WAD_VERSION_SLOTS = 15;

// Stands in for self and other when a watch runs while no code is stopped. Made at the first run
// of ExecuteDebugScript and kept for later ones.
CInstance* s_pDummyInstance = nullptr;

// The slot of a local variable name in the stopped frame's function, -1 when it has none.
int LocalSlot(const char* name)
{
    // With no code stopped there is no function to match, so the loop does not run and the answer
    // is -1.
    const char* function = g_pCurrentExec ? g_pCurrentExec->pName : nullptr;
    for (int i = 0; function && i < g_numFunctionsForLocalVars; ++i) {
        const SLocalVariableNames& f = g_localVariableNamesForFunctions[i];
        if (!f.m_pFunctionName || strcmp(f.m_pFunctionName, function) != 0)
            continue;
        for (int j = 0; j < f.m_count; ++j)
            if (f.m_ppNames[j] && strcmp(f.m_ppNames[j], name) == 0)
                return j;
    }
    return -1;
}

// The id the running code uses for a watch's variable, as the loader gave it: a built-in's
// index, else the name's slot (+100000) in the table the access at the site reads (op is the
// site's instruction, ref its reference); -1 when the game has no such variable.
int WatchVariableId(const char* name, uint32_t op, uint32_t ref)
{
    // Built-ins come first, so a user variable cannot hide one of them.
    const int builtin = Variable_BuiltIn_Find(name);
    if (builtin >= 0)
        return builtin;
    // NOTE: the lookup never adds a name: a debugger's typing must not grow the game's tables.
    if (g_wadVersion < WAD_VERSION_SLOTS)
        return Variable_FindNameNoAlloc(name);
    // The reference says where the scope is found: in the instruction's low 16 bits when its flag
    // is set, else it is taken as self. The opcode is tested beside the scope because the local
    // and global pushes settle the table by themselves.
    const int opcode = VM_Opcode(op);
    const int scope = (ref & REF_SCOPE_IN_WORD) ? VM_Imm16(op) : VARIABLE_SCOPE_SELF;
    int slot;
    if (opcode == eVMO_PushLocal || scope == VARIABLE_SCOPE_LOCAL)
        slot = LocalSlot(name);
    else if (opcode == eVMO_PushGlobal || scope == VARIABLE_SCOPE_GLOBAL)
        slot = Code_Variable_Find_Slot_From_Global_Name(name);
    else if ((slot = Code_Variable_Find_Slot_From_Local_Name(name)) < 0)
        slot = Code_Variable_Find_Slot_From_Global_Name(name);
    // Slot 3 becomes 100003. The offset keeps user variables apart from built-in indexes, and a
    // slot of -1 must not have it added, or it would look like the id 99999.
    return slot >= 0 ? slot + VARIABLE_ID_USER : -1;
}

// Reads a request's item count and echoes it into the reply; 0 (the request failed) when that
// many items of itemBytes each cannot follow in the packet.
uint32_t Items(DbgReader& in, IBuffer* out, uint32_t itemBytes)
{
    // The check comes before the count is echoed or looped over, so an invented count cannot drive
    // a long loop. Three items of 8 bytes need 24 bytes still unread. Where items vary in length,
    // itemBytes is a lower bound and the caller's reads do the rest.
    uint32_t count = in.U32();
    if (!in.Fits(count, itemBytes)) {
        in.Fail();
        return 0;
    }
    Dbg_U32(out, count);
    return count;
}

void Ping(DbgReader& in, IBuffer* out)
{
    // Both fields are read before anything is written or switched, so a short packet changes no
    // setting.
    uint32_t echo = in.U32();
    int32_t flags = in.S32();
    if (in.Failed())
        return;
    Dbg_U32(out, Run_Paused ? 1u : 0u);
    Dbg_U32(out, echo);
    Dbg_S32(out, Debug_TakeFrameRate());
    Dbg_U32(out, Debug_QueryHeapMem());
    Dbg_U64(out, 0);
    Debug_WriteOutput(out);
    // Bit 0 turns the profiler on and bit 1 turns the room-speed wait off: flags 3 profiles at
    // full speed, and flags 0 does neither. The profiler is switched before its data is written
    // below.
    g_Profiler.Enable((flags & 1) != 0);
    Debug_SetRoomSpeedWait((flags & 2) == 0);
    Debug_WriteProfileData(out);
}

void Instances(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 4);
    // Once the reply is too large more items would be of no use, so the loop ends early. The other
    // list commands stop in the same way.
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        uint32_t id = in.U32();
        // The id is echoed before the lookup, so an instance that no longer exists still has an
        // answer, the id followed by 0, and the answers stay in step with the request.
        Dbg_U32(out, id);
        CInstance* inst = Instance_Find((int)id);
        if (!inst) {
            Dbg_U32(out, 0);
            continue;
        }
        Dbg_U32(out, 1);
        VM::WriteInstanceBuiltInVariables(out, inst);
    }
}

void Objects(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 8);
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        uint64_t handle = in.U64();
        Dbg_U64(out, handle);
        // The debugger holds handles, not addresses. The expected kind goes along with the handle,
        // and a handle without a target is answered with 0 in place of the variables.
        auto* object = (KZObjectBase*)Debug_HandleTarget(handle, DBG_HANDLE_OBJECT);
        if (!object) {
            Dbg_U32(out, 0);
            continue;
        }
        Dbg_U32(out, 1);
        VM::GetObjectBaseVariables(out, object, true);
    }
}

// Reads one watch and patches its code; false when it does not fit its packet (the request is
// dropped), and *valid false when the code is unsound (the watch is answered as failing).
bool ReadWatch(DbgReader& in, std::vector<uint8_t>& code, bool* valid)
{
    *valid = true;
    uint32_t length = in.U32();
    const uint8_t* bytes = in.Bytes(length);
    if (!bytes)
        return false;
    code.assign(bytes, bytes + length);
    // The offset is 64 bits wide, so adding 4 to a site near 4294967295 cannot wrap round and pass
    // the size test. The memcpy calls allow for offsets that are not aligned to a word.
    auto patch = [&](uint64_t at, uint32_t word, bool keepTop) {
        if (at + 4 > code.size()) {
            *valid = false;
            return;
        }
        uint32_t old;
        memcpy(&old, &code[at], 4);
        uint32_t w = keepTop ? (old & PATCH_TOP_BITS) | (word & ~PATCH_TOP_BITS) : word;
        memcpy(&code[at], &w, 4);
    };
    uint32_t variables = in.U32();
    // The entries vary in length, so their count cannot be checked in advance as the site counts
    // are. The Failed test ends the loop at the first read beyond the packet.
    for (uint32_t v = 0; v < variables && !in.Failed(); ++v) {
        std::string name = in.String();
        uint32_t sites = in.U32();
        if (!in.Fits(sites, 4))
            return false;
        for (uint32_t s = 0; s < sites; ++s) {
            const uint64_t at = in.U32();
            // A site needs two words, the instruction and its reference. In 16 bytes of code a
            // site at 8 just fits, while one at 12 would end at 20 and makes the watch invalid.
            if (at + 8 > code.size()) {
                *valid = false;
                // Carries on instead of returning, because the rest of this watch must still be
                // read for the next one to start at the right place. An invalid watch spoils its
                // own answer, a misfitting one the whole request.
                continue;
            }
            uint32_t op, ref;
            memcpy(&op, &code[at], 4);
            memcpy(&ref, &code[at + 4], 4);
            const int id = WatchVariableId(name.c_str(), op, ref);
            if (id < 0)
                *valid = false;
            else
                patch(at + 4, (uint32_t)id, true);
        }
    }
    uint32_t functions = in.U32();
    for (uint32_t f = 0; f < functions && !in.Failed(); ++f) {
        std::string name = in.String();
        uint32_t sites = in.U32();
        if (!in.Fits(sites, 4))
            return false;
        int index = -1;
        Code_Function_Find(name.c_str(), &index);
        // The function index replaces the entire word after the instruction, hence the 4 added to
        // the site and no top bits kept.
        for (uint32_t s = 0; s < sites; ++s)
            patch((uint64_t)in.U32() + 4, (uint32_t)index, false);
    }
    uint32_t strings = in.U32();
    if (!in.Fits(strings, 4))
        return false;
    // Cleared so that this watch's strings are numbered from 0, which is how its instructions
    // refer to them.
    g_ppDebugPatchStrings.clear();
    for (uint32_t s = 0; s < strings && !in.Failed(); ++s)
        g_ppDebugPatchStrings.push_back(in.String());
    uint32_t patches = in.U32();
    if (!in.Fits(patches, 4))
        return false;
    for (uint32_t p = 0; p < patches; ++p) {
        uint32_t at = in.U32();
        // The word to replace lies just before the given offset: 12 rewrites bytes 8 to 11. An
        // offset below 4 would make the subtraction wrap.
        if (at < 4)
            *valid = false;
        else
            patch((uint64_t)at - 4, WATCH_STRING_WORD, false);
    }
    if (in.Failed())
        return false;
    // Checked as loaded bytecode is, then for the kinds each instruction reads: nothing
    // unsound ever runs.
    uint32_t errorAt = 0;
    // The checks need the patched code, so they come last, and code already found invalid skips
    // them. The second one runs just when the first reports no error.
    if (*valid && (VMBuffer_Check(code.data(), (uint32_t)code.size(), g_KZStringCount, &errorAt) ||
                   Debug_CheckWatchCode(code.data(), (uint32_t)code.size(), &errorAt)))
        *valid = false;
    return true;
}

void Watches(DbgReader& in, IBuffer* out)
{
    // A watch takes far more than 4 bytes; this merely bounds the count, and ReadWatch checks the
    // real lengths.
    uint32_t count = Items(in, out, 4);
    for (uint32_t w = 0; w < count && !Dbg_ReplyTooLarge(); ++w) {
        uint32_t id = in.U32();
        std::string name = in.String();
        std::vector<uint8_t> code;
        bool valid = false;
        // The position of the next watch is unknown after a misfit, so the reader is marked failed
        // and Debug_GetData drops the answers already written as well.
        if (!ReadWatch(in, code, &valid))
            return in.Fail();
        RValue result;
        RV_Clear(&result);
        if (valid)
            ExecuteDebugScript(name.c_str(), code.data(), (int)code.size(), &result);
        else
            KZCreateString(&result, "Unable to evaluate");
        Dbg_U32(out, id);
        VM::WriteRValueToBuffer(out, &result);
        FREE_RValue(&result);
        // Done after the result is written, so that no string of this watch is left for code that
        // runs later.
        g_ppDebugPatchStrings.clear();
    }
}

void Update(DbgReader& in, IBuffer* out)
{
    int32_t flags = in.S32();
    if (in.Failed())
        return;
    Dbg_U32(out, Run_Paused ? 1u : 0u);
    // Heap use and the full runtime state are sent while the game is paused; a running game sends
    // the realtime state. The leading flag tells the debugger which of the two layouts follows.
    if (Run_Paused) {
        Dbg_U32(out, Debug_QueryHeapMem());
        Dbg_U64(out, 0);
        VM::GetRuntimeState(out, flags);
    } else {
        VM::GetRuntimeStateRealtime(out, flags);
    }
}

void Arrays(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 12);
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        uint64_t handle = in.U64();
        int32_t first = in.S32();
        auto* array = (RefDynamicArrayOfRValue*)Debug_HandleTarget(handle, DBG_HANDLE_ARRAY);
        int rows = array && array->m_pRows ? array->m_rowCount : 0;
        int start = first < 0 ? 0 : first;
        // A negative first row asks for the whole array, which is sent if it has at most 10 rows;
        // otherwise none are sent and the row count alone comes back. With 25 rows, first 20 gives
        // 5 rows, and first 30 gives -5, which is raised to 0 below.
        int n;
        if (first < 0)
            n = rows <= ARRAY_ROWS_SENT ? rows : 0;
        else
            n = rows - start < ARRAY_ROWS_SENT ? rows - start : ARRAY_ROWS_SENT;
        if (n < 0)
            n = 0;
        Dbg_U64(out, handle);
        Dbg_U32(out, (uint32_t)rows);
        Dbg_U32(out, (uint32_t)start);
        Dbg_U32(out, (uint32_t)n);
        for (int r = start; r < start + n; ++r) {
            const DynamicArrayOfRValue& row = array->m_pRows[r];
            // A row without storage is sent with length 0, whatever its length field says.
            int length = row.items ? row.length : 0;
            Dbg_U32(out, (uint32_t)length);
            for (int k = 0; k < length; ++k)
                VM::WriteRValueToBuffer(out, &row.items[k]);
        }
    }
}

void Structures(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 12);
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        uint32_t kind = in.U32();
        int32_t id = in.S32();
        int32_t start = in.S32();
        Dbg_U32(out, kind);
        Dbg_U32(out, (uint32_t)id);
        // The echoed start is never negative, while the writers below receive the raw value.
        Dbg_U32(out, (uint32_t)(start < 0 ? 0 : start));
        switch (kind) {
        case 0: VM::GetDSList(out, id, start); break;
        case 1: VM::GetDSMap(out, id, start); break;
        case 2: VM::GetDSStack(out, id, start); break;
        case 3: VM::GetDSQueue(out, id, start); break;
        case 4: VM::GetDSPriority(out, id, start); break;
        case 5: VM::GetDSGrid(out, id, start); break;
        // An unknown kind is answered with the three echoed fields and nothing after them, and the
        // remaining items are still handled.
        default: break;
        }
    }
}

void Buffers(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 8);
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        int32_t id = in.S32();
        uint32_t block = in.U32();
        Dbg_U32(out, (uint32_t)id);
        IBuffer* b = GetIBuffer(id);
        // The reply buffer is itself refused, since copying from it while it is being written
        // could read memory that has just been moved. The marker stands where the size would be.
        if (!b || b == out) {
            Dbg_U32(out, 0xFFFFFFFFu);
            continue;
        }
        int size = b->m_Size;
        // Widened before multiplying, because a large block number times 1024 does not fit in 32
        // bits.
        int64_t offset = (int64_t)block * BUFFER_BLOCK;
        // A block beyond the end is replaced by the last one that holds data: with size 2500,
        // block 9 gives 2499 / 1024 = 2, so offset 2048 and 452 bytes. Taking size - 1 matters for
        // exact multiples: 2048 bytes give offset 1024, not an empty block at 2048. The offset is
        // sent so that the debugger sees which block it got.
        if (offset >= size)
            offset = size > 0 ? (int64_t)(size - 1) / BUFFER_BLOCK * BUFFER_BLOCK : 0;
        int64_t bytes = size - offset;
        if (bytes > BUFFER_BLOCK)
            bytes = BUFFER_BLOCK;
        if (bytes < 0)
            bytes = 0;
        Dbg_U32(out, (uint32_t)size);
        Dbg_U32(out, (uint32_t)b->m_Type);
        Dbg_U32(out, (uint32_t)b->m_Alignment);
        Dbg_U32(out, (uint32_t)b->m_Position);
        Dbg_U32(out, (uint32_t)offset);
        Dbg_U32(out, (uint32_t)bytes);
        Dbg_Put(out, b->m_pData + offset, (int)bytes);
    }
}

void Poke(DbgReader& in, IBuffer* out)
{
    uint32_t kind = in.U32();
    int32_t index = in.S32();
    int32_t index2 = in.S32();
    int32_t second = in.S32();
    uint32_t type = in.U32();
    RValue value;
    RV_Clear(&value);
    if (type == 1)
        KZCreateString(&value, in.String().c_str());
    else
        RV_SetReal(&value, in.F64());
    // The fields are read in full before any structure is touched, so a short packet changes
    // nothing. The value may already hold a string and is freed on this way out too.
    if (in.Failed()) {
        FREE_RValue(&value);
        return;
    }
    int ok = 0;
    // The second index has a meaning for the grid alone; the other kinds read it from the packet
    // and ignore it. An unknown kind leaves ok at 0, so the debugger is told that nothing was
    // changed.
    switch (kind) {
    case 0: ok = VM::PokeDSList(index, index2, &value); break;
    case 1: ok = VM::PokeDSMap(index, index2, &value); break;
    case 2: ok = VM::PokeDSStack(index, index2, &value); break;
    case 3: ok = VM::PokeDSQueue(index, index2, &value); break;
    case 4: ok = VM::PokeDSPriority(index, index2, &value); break;
    case 5: ok = VM::PokeDSGrid(index, index2, second, &value); break;
    default: break;
    }
    FREE_RValue(&value);
    Dbg_U32(out, (uint32_t)ok);
}

void Textures(DbgReader& in, IBuffer* out)
{
    uint32_t count = Items(in, out, 8);
    for (uint32_t i = 0; i < count && !Dbg_ReplyTooLarge(); ++i) {
        int32_t id = in.S32();
        bool isTexture = in.U32() != 0;
        // The id names either a texture or a surface, and a surface is first turned into the
        // texture behind it. A surface that does not exist gives -1, which the next line rejects
        // before it reaches the texture table.
        int texture = isTexture ? id : (GR_Surface_Exists(id) ? GR_Surface_Get_Texture(id) : -1);
        Texture* t = g_GraphicsInitialised && texture >= 0 && GR_Texture_Exists(texture) ? GR_Texture_Get_Surface(texture) : nullptr;
        uint8_t* pixels = nullptr;
        int w = t ? t->m_Width : 0, h = t ? t->m_Height : 0;
        if (t && w > 0 && h > 0) {
            // Draws still waiting in the batch are carried out first, so the grabbed pixels
            // include them.
            Graphics::Flush();
            pixels = isTexture ? Graphics::Texture_GrabRect(t, 0, 0, w, h) : Graphics::Surface_GrabRect(t, 0, 0, w, h);
        }
        // A missing texture, an empty size and a failed grab share this answer, a single -1
        // without dimensions.
        if (!pixels) {
            Dbg_S32(out, -1);
            continue;
        }
        Dbg_S32(out, texture);
        Dbg_S32(out, isTexture ? -1 : id);
        Dbg_U32(out, (uint32_t)w);
        Dbg_U32(out, (uint32_t)h);
        // Four bytes per pixel: 64 by 32 gives 8192. The grabbed block belongs to this function
        // and is freed once it is in the reply.
        Dbg_U32(out, (uint32_t)(w * h * 4));
        Dbg_Put(out, pixels, w * h * 4);
        MemoryManager::Free(pixels);
    }
}

// One data command; false for a command that is not one.
bool ReadCommand(int command, DbgReader& in, IBuffer* out)
{
    switch (command) {
    case CMD_PING: Ping(in, out); break;
    case CMD_INSTANCES: Instances(in, out); break;
    case CMD_OBJECTS: Objects(in, out); break;
    case CMD_WATCHES: Watches(in, out); break;
    case CMD_UPDATE: Update(in, out); break;
    case CMD_ARRAYS: Arrays(in, out); break;
    case CMD_STRUCTURES: Structures(in, out); break;
    case CMD_BUFFERS: Buffers(in, out); break;
    case CMD_POKE: Poke(in, out); break;
    case CMD_TEXTURES: Textures(in, out); break;
    default:
        // Nothing is added to the reply, but the reader is not marked as failed, so the reply
        // still goes out.
        dbg_csol->Output("Debug_ReadCommand: unknown command %d\n", command);
        return false;
    }
    return true;
}

} // namespace

void Debug_GetData(int command, DbgSocket* connection, const uint8_t* packet, int size)
{
    IBuffer* out = connection->GetUserData();
    if (!out)
        return;
    Dbg_BeginReply(out, (uint32_t)command);
    DbgReader in(packet, size, 16);
    if (command == CMD_BATCH) {
        int32_t count = in.S32();
        // A negative count is tested before the cast to unsigned. A count that fits the packet but
        // exceeds the limit marks the reply as too large instead, which keeps the loop from
        // running and still lets an answer go out.
        if (count < 0 || !in.Fits((uint32_t)count, 4))
            in.Fail();
        else if (count > DEBUG_BATCH_LIMIT)
            Dbg_MarkTooLarge();
        Dbg_U32(out, (uint32_t)count);
        // The commands of a batch share one reader and one reply, so each starts where the one
        // before stopped. After a failed read that place is lost, and the rest of the batch is not
        // tried.
        for (int32_t i = 0; i < count && !in.Failed() && !Dbg_ReplyTooLarge(); ++i) {
            int32_t item = in.S32();
            Dbg_U32(out, (uint32_t)item);
            // A batch inside a batch is an unknown command here.
            ReadCommand(item, in, out);
        }
    } else {
        ReadCommand(command, in, out);
    }
    // A reply that is too large goes to Debug_SendReply even when the reader failed as well; a
    // misfitting request alone gets no answer.
    if (in.Failed() && !Dbg_ReplyTooLarge()) {
        rel_csol->Output("Debugger: request %d does not fit its packet of %d bytes and was dropped\n", command, size);
        return;
    }
    Debug_SendReply(connection, out, (uint32_t)command);
}

void ExecuteDebugScript(const char* name, const uint8_t* code, int size, RValue* result)
{
    if (!s_pDummyInstance)
        s_pDummyInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
    FREE_RValue(result);
    result->kind = KIND_UNSET;
    // The run changes these globals, which belong to the game, so they are saved here and put back
    // at the end. Errors are silenced meanwhile, so a mistyped watch brings up no message, and the
    // error flag is cleared so that an earlier error does not count against this watch.
    bool suppress = g_fSuppressErrors, display = option_displayerrors;
    // A step asked for in the same poll waits for the game, not for the watch.
    int stepType = g_DebugStepType;
    bool stepRequest = g_DoSingleStep;
    g_DebugStepType = -1;
    g_DoSingleStep = false;
    g_fSuppressErrors = true;
    option_displayerrors = false;
    Code_Error_Occured = false;

    // The watch sees self, other and the locals of the code the game is stopped in. With nothing
    // stopped both instances are the dummy, and there are no locals.
    VMExec* stopped = g_pCurrentExec;
    KZObjectBase* self = stopped ? stopped->pSelf : s_pDummyInstance;
    KZObjectBase* other = stopped ? stopped->pOther : s_pDummyInstance;
    KZObjectBase* locals = stopped ? stopped->pLocals : nullptr;

    CCode block(-1, false);
    block.m_pName = name && *name ? name : "watch";
    block.m_pVM = new VMBuffer();
    block.m_pVM->m_size = size;
    // Points at the caller's bytes without copying them, so they must stay in place until Exec
    // returns.
    block.m_pVM->m_pBuffer = code;
    // A watch that loops (itself or in a script it calls) must not hold the game: the debug
    // loop, which every run takes while the link exists, counts its instructions.
    g_VMStepBudget = DEBUG_WATCH_BUDGET;
    VM::Exec(&block, self, other, result, locals, 0, nullptr, 0, nullptr);
    // The budget is lifted before anything else runs, or the game's own code would be cut short by
    // it. The current frame is put back as well, since the next watch takes its context from it.
    g_VMStepBudget = VM_NO_BUDGET;
    g_pCurrentExec = stopped;

    // Whatever the watch left in the result is released before the message takes its place, so a
    // half-finished value is not shown as an answer.
    if (Code_Error_Occured) {
        FREE_RValue(result);
        KZCreateString(result, "Unable to evaluate");
    }
    Code_Error_Occured = false;
    g_fSuppressErrors = suppress;
    option_displayerrors = display;
    g_DebugStepType = stepType;
    g_DoSingleStep = stepRequest;
}
