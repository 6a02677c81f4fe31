// The state writers of the debugger link: values, variable blocks, an instance's built-in
// values, the call stack and the runtime-state replies.

#include "vm/DebugWriters.h"

#include "containers/Buffer.h"
#include "containers/DsTables.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "render/Draw3D.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "js/PropertyEnumeration.h"
#include "render/DrawColour.h"
#include "render/RenderStateManager.h"
#include "rooms/Room.h"
#include "vm/DebugWrite.h"
#include "vm/DebuggerLink.h"
#include "vm/VM.h"
#include "vm/VMDebug.h"

#include <cstring>

namespace {

// The built-in values of the instance block, in order, by how each is written.
enum eSlotType { T_U32, T_S32, T_F32 };
// One value of the instance block: the name finds its getter, and the type decides the four bytes
// written.
struct SBuiltinSlot {
    const char* name;
    eSlotType type;
    int element; // alarm index, else ARRAY_INDEX_NONE
};

constexpr int NONE = ARRAY_INDEX_NONE;

// Entries are sent by position, without name or key, so the order and types of these tables are
// the wire format itself. The 56 here, 18 in kPhysics and 5 in kAfter make 79 words, or 316 bytes.
// A table must also fit the 64 columns of s_index in WriteSlots.
const SBuiltinSlot kBefore[] = {
    {"id", T_U32, NONE}, {"object_index", T_U32, NONE}, {"x", T_F32, NONE}, {"y", T_F32, NONE},
    {"direction", T_F32, NONE}, {"friction", T_F32, NONE}, {"gravity", T_F32, NONE},
    {"gravity_direction", T_F32, NONE}, {"hspeed", T_F32, NONE}, {"vspeed", T_F32, NONE}, {"speed", T_F32, NONE},
    {"xprevious", T_F32, NONE}, {"yprevious", T_F32, NONE}, {"sprite_index", T_U32, NONE},
    {"image_alpha", T_F32, NONE}, {"image_angle", T_F32, NONE}, {"image_blend", T_U32, NONE},
    {"image_index", T_F32, NONE}, {"image_number", T_U32, NONE}, {"image_speed", T_F32, NONE},
    {"image_xscale", T_F32, NONE}, {"image_yscale", T_F32, NONE},
    {"alarm", T_U32, 0}, {"alarm", T_U32, 1}, {"alarm", T_U32, 2}, {"alarm", T_U32, 3}, {"alarm", T_U32, 4},
    {"alarm", T_U32, 5}, {"alarm", T_U32, 6}, {"alarm", T_U32, 7}, {"alarm", T_U32, 8}, {"alarm", T_U32, 9},
    {"alarm", T_U32, 10}, {"alarm", T_U32, 11}, {"path_index", T_U32, NONE}, {"path_position", T_F32, NONE},
    {"path_positionprevious", T_F32, NONE}, {"path_endaction", T_U32, NONE}, {"path_scale", T_F32, NONE},
    {"path_speed", T_F32, NONE}, {"path_orientation", T_F32, NONE}, {"xstart", T_F32, NONE},
    {"ystart", T_F32, NONE}, {"persistent", T_U32, NONE}, {"depth", T_F32, NONE}, {"visible", T_U32, NONE},
    {"mask_index", T_S32, NONE}, {"solid", T_U32, NONE}, {"bbox_top", T_S32, NONE},
    {"bbox_bottom", T_S32, NONE}, {"bbox_left", T_S32, NONE}, {"bbox_right", T_S32, NONE},
    {"sprite_width", T_F32, NONE}, {"sprite_height", T_F32, NONE}, {"sprite_xoffset", T_F32, NONE},
    {"sprite_yoffset", T_F32, NONE},
};
const SBuiltinSlot kPhysics[] = {
    {"phy_active", T_U32, NONE}, {"phy_fixed_rotation", T_U32, NONE}, {"phy_angular_velocity", T_F32, NONE},
    {"phy_linear_velocity_x", T_F32, NONE}, {"phy_linear_velocity_y", T_F32, NONE}, {"phy_speed_x", T_F32, NONE},
    {"phy_speed_y", T_F32, NONE}, {"phy_position_x", T_F32, NONE}, {"phy_position_y", T_F32, NONE},
    {"phy_rotation", T_F32, NONE}, {"phy_bullet", T_U32, NONE}, {"phy_com_x", T_F32, NONE},
    {"phy_com_y", T_F32, NONE}, {"phy_dynamic", T_U32, NONE}, {"phy_kinematic", T_U32, NONE},
    {"phy_inertia", T_F32, NONE}, {"phy_mass", T_F32, NONE}, {"phy_sleeping", T_U32, NONE},
};
const SBuiltinSlot kAfter[] = {
    {"timeline_index", T_U32, NONE}, {"timeline_running", T_U32, NONE}, {"timeline_speed", T_F32, NONE},
    {"timeline_position", T_F32, NONE}, {"timeline_loop", T_U32, NONE},
};

// Brings a getter's result to one type for WriteNumber. A string, an unset value or another kind
// without a number gives 0, so the slot is still filled. An int64 beyond 2^53 may lose its low
// bits here.
double Number(const RValue* v)
{
    switch (RV_Kind(v)) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return v->val;
    case KIND_INT32:
        return v->v32;
    case KIND_INT64:
        return (double)v->v64;
    default:
        return 0.0;
    }
}

// Each type writes four bytes, which keeps later slots at fixed offsets.
void WriteNumber(IBuffer* buffer, eSlotType type, double d)
{
    switch (type) {
    case T_U32:
        // Goes through 64 bits so that both -1 (sent as 0xFFFFFFFF) and values above the signed
        // 32-bit range keep their low 32 bits.
        Dbg_U32(buffer, (uint32_t)KZDoubleToInt64(d));
        break;
    case T_S32:
        Dbg_S32(buffer, KZDoubleToInt32(d));
        break;
    case T_F32:
        Dbg_F32(buffer, (float)d);
        break;
    }
}

// Each slot through its registered getter (0 for one that is missing or fails); with zeros,
// every slot as a zero of its type.
template <size_t N>
void WriteSlots(IBuffer* buffer, CInstance* inst, const SBuiltinSlot (&slots)[N], bool zeros)
{
    static int s_index[3][64];
    static bool s_found[3] = {};
    // Finds the row by the table's address. An array that is neither kBefore nor kPhysics takes
    // row 2, so a fourth table needs a row and a test of its own.
    int table = &slots[0] == &kBefore[0] ? 0 : &slots[0] == &kPhysics[0] ? 1 : 2;
    // Names are looked up on first use only and the indexes kept for the rest of the run. The
    // twelve alarm entries look up the same name and differ only in element.
    if (!s_found[table]) {
        for (size_t i = 0; i < N; ++i)
            s_index[table][i] = Variable_BuiltIn_Find(slots[i].name);
        s_found[table] = true;
    }
    for (size_t i = 0; i < N; ++i) {
        double d = 0.0;
        int index = s_index[table][i];
        // With zeros set no getter is called at all, and d stays 0.
        if (!zeros && index >= 0 && index < builtin_numb && builtin_variables[index].getter) {
            RValue v;
            RV_Clear(&v);
            if (builtin_variables[index].getter(inst, slots[i].element, &v))
                d = Number(&v);
            // Released whether or not the getter succeeded, as it may have left a counted value
            // behind.
            FREE_RValue(&v);
        }
        WriteNumber(buffer, slots[i].type, d);
    }
}

// Self and other can be objects that are not instances; those, like null, are sent as id 0. The
// kind is tested before the cast because i_id exists only in CInstance.
int32_t IdOf(KZObjectBase* obj)
{
    return obj && obj->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(obj)->i_id : 0;
}

// The arguments: u32 count, then each value.
void WriteArguments(IBuffer* buffer, const RValue* args, int count)
{
    // A missing argument list becomes a count of 0 with nothing after it, so the reader stays in
    // step.
    if (!args || count < 0)
        count = 0;
    Dbg_U32(buffer, (uint32_t)count);
    for (int i = 0; i < count; ++i)
        VM::WriteRValueToBuffer(buffer, &args[i]);
}

} // namespace

void VM::WriteRValueToBuffer(IBuffer* buffer, const RValue* value)
{
    // The whole kind word is sent, but the payload is chosen by its low 28 bits, so a reader must
    // mask the top four bits in the same way. Sizes differ by kind: a number takes 12 bytes with
    // its kind word, an int32 takes 8.
    Dbg_U32(buffer, value->kind);
    switch (value->kind & 0x0FFFFFFF) {
    case KIND_NUMBER:
    case KIND_BOOL:
        Dbg_F64(buffer, value->val);
        break;
    case KIND_STRING:
        // A string value without text goes out as "<null>", through WriteString's null case.
        WriteString(buffer, value->pRefString ? value->pRefString->get() : nullptr);
        break;
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_OBJECT:
        // A handle of the connection: no address leaves the game.
        Dbg_U64(buffer, Debug_Handle((int)RV_Kind(value), value->ptr));
        break;
    case KIND_INT32:
        Dbg_S32(buffer, value->v32);
        break;
    case KIND_INT64:
        Dbg_U64(buffer, (uint64_t)value->v64);
        break;
    // Other kinds have no payload: the reader must go straight on to the next item after the kind
    // word.
    default:
        break;
    }
}

// Unset slots are skipped, so the number of entries is known only after the loop and is patched in
// by End. The key carries the slot: with DBG_KEY_LOCAL, slot 3 becomes 200003, which keeps locals
// apart from instance variables and globals.
void VM::GetLocalVariables(IBuffer* buffer, KZObjectBase* locals, bool flag, int keyBase)
{
    DbgCount count(buffer);
    uint32_t n = 0;
    if (flag && locals) {
        for (int slot = 0; slot < locals->m_numSlots; ++slot) {
            RValue* cell = locals->GetSlotCell(slot);
            if (!cell || RV_Kind(cell) == KIND_UNSET)
                continue;
            Dbg_S32(buffer, keyBase + slot);
            WriteRValueToBuffer(buffer, cell);
            ++n;
        }
    }
    count.End(n);
}

void VM::GetInstanceVariables(IBuffer* buffer, KZObjectBase* object, bool flag, int keyBase)
{
    DbgCount count(buffer);
    uint32_t n = 0;
    if (flag && object) {
        // An object keeps its variables either in cells found by slot or in the plain m_slots
        // array; one with neither gives an empty block. Both forms write the same keys, so the
        // reader cannot tell them apart.
        if (object->HasVarCells()) {
            for (auto [slot, cell] : object->VarCellsBySlot()) {
                if (RV_Kind(cell) == KIND_UNSET)
                    continue;
                Dbg_S32(buffer, keyBase + slot);
                WriteRValueToBuffer(buffer, cell);
                ++n;
            }
        } else if (object->m_slots) {
            for (int slot = 0; slot < object->m_numSlots; ++slot) {
                RValue* cell = &object->m_slots[slot];
                if (RV_Kind(cell) == KIND_UNSET)
                    continue;
                Dbg_S32(buffer, keyBase + slot);
                WriteRValueToBuffer(buffer, cell);
                ++n;
            }
        }
    }
    count.End(n);
}

// Globals use the bare slot number as key, with no base added. The loop is bounded by
// g_nGlobalVariables rather than by the object's own slot count, hence the null test on each cell.
void VM::GetGlobalVariables(IBuffer* buffer, bool flag)
{
    DbgCount count(buffer);
    uint32_t n = 0;
    if (flag && g_pGlobal) {
        for (int slot = 0; slot < g_nGlobalVariables; ++slot) {
            RValue* cell = g_pGlobal->GetSlotCell(slot);
            if (!cell || RV_Kind(cell) == KIND_UNSET)
                continue;
            Dbg_S32(buffer, slot);
            WriteRValueToBuffer(buffer, cell);
            ++n;
        }
    }
    count.End(n);
}

void VM::GetObjectBaseVariables(IBuffer* buffer, KZObjectBase* object, bool flag)
{
    DbgCount count(buffer);
    uint32_t n = 0;
    if (flag && object) {
        // Every own name, internal ones included, with its stored value: a dump runs no
        // getter, since script code run from here would run inside the paused frame.
        KZObject_PropertyNameIterator it(object, 0);
        it.m_internalNames = true;
        RValue name, value;
        RV_Clear(&name);
        while (it.Next(&name, &value)) {
            // Entries here are keyed by name, not by slot number. A name that is not a string is
            // written as "<null>", so each entry keeps its shape of text followed by value.
            WriteString(buffer, RV_Kind(&name) == KIND_STRING ? RV_Text(&name) : nullptr);
            WriteRValueToBuffer(buffer, &value);
            ++n;
        }
        FREE_RValue(&name);
    }
    count.End(n);
}

void VM::WriteInstanceBuiltInVariables(IBuffer* buffer, CInstance* inst)
{
    WriteSlots(buffer, inst, kBefore, false);
    // Without a physics object the 18 values are sent as zeros rather than left out, so the
    // timeline values after them stay at the same offset.
    WriteSlots(buffer, inst, kPhysics, inst->i_physicsobject == nullptr);
    WriteSlots(buffer, inst, kAfter, false);
    GetInstanceVariables(buffer, inst, true, DBG_KEY_INSTANCE);
}

// Writes the running frame's arguments first, then walks the saved frame records from the
// innermost caller outwards. The running frame's own position and locals are not repeated, since
// GetRuntimeState writes them before calling this.
void VM::WriteCallStack(IBuffer* buffer, VMExec* exec, bool flag)
{
    if (!flag || !exec) {
        // Stands where the argument count would be. A real count comes from a non-negative int, so
        // it can never equal this marker.
        Dbg_U32(buffer, 0xFFFFFFFFu);
        return;
    }
    WriteArguments(buffer, Argument, g_ArgumentCount);
    DbgCount count(buffer);
    uint32_t n = 0;
    uint8_t* at = exec->pStackStart;
    // callDepth bounds the walk, so even records that link back to each other cannot make it
    // endless.
    for (int levels = exec->callDepth; levels > 0 && at; --levels) {
        // The whole record must lie inside the stack before it is copied. A bad link ends the
        // walk, and End still patches in the number of frames written so far.
        if (at < exec->pStack || at + sizeof(SVMFrameRecord) > exec->pStack + exec->stackSize)
            break;
        SVMFrameRecord rec;
        // Copied out instead of read in place, so the byte position needs no particular alignment.
        memcpy(&rec, at, sizeof rec);
        if (!rec.pBuffer)
            break;
        Dbg_U64(buffer, CodeAddressOf(rec.pBuffer, 0));
        Dbg_U32(buffer, (uint32_t)rec.pos);
        Dbg_U32(buffer, (uint32_t)IdOf(rec.pSelf));
        Dbg_U32(buffer, (uint32_t)IdOf(rec.pOther));
        // Offsets in a record count back from the end of the stack: 64 on a 4096-byte stack means
        // pStack + 4032. A negative one says the arguments lie outside the stack, at
        // pArgumentOutside.
        const RValue* args = rec.argument >= 0 ? (const RValue*)(const void*)(exec->pStack + exec->stackSize - rec.argument)
                                               : rec.pArgumentOutside;
        WriteArguments(buffer, args, (int)rec.argCount);
        GetLocalVariables(buffer, rec.pLocals, true, DBG_KEY_LOCAL);
        ++n;
        // Measured from the stack's end like the arguments. A negative offset marks the outermost
        // frame: at becomes null and the loop stops.
        at = rec.stackStart >= 0 ? exec->pStack + exec->stackSize - rec.stackStart : nullptr;
    }
    count.End(n);
}

// The order of the blocks is the format. A cleared flag empties a block without removing it:
// locals, globals and instances shrink to a count of 0, the call stack to its marker.
void VM::GetRuntimeState(IBuffer* buffer, int flags)
{
    VMExec* exec = g_pCurrentExec;
    if (exec) {
        Dbg_U64(buffer, CodeAddressOf(exec->pBuffer, 0));
        Dbg_U32(buffer, (uint32_t)exec->pos);
        Dbg_U32(buffer, (uint32_t)IdOf(exec->pSelf));
        Dbg_U32(buffer, (uint32_t)IdOf(exec->pOther));
        GetLocalVariables(buffer, exec->pLocals, (flags & DBG_STATE_LOCALS) != 0, DBG_KEY_LOCAL);
        // The kind test must come before the cast, as self may be an object without built-in
        // values. The word 1 or 0 tells the reader whether an instance block follows.
        if ((flags & DBG_STATE_SELF) && exec->pSelf && exec->pSelf->m_objectKind == OBJECT_KIND_INSTANCE) {
            Dbg_U32(buffer, 1);
            WriteInstanceBuiltInVariables(buffer, static_cast<CInstance*>(exec->pSelf));
        } else {
            Dbg_U32(buffer, 0);
        }
        WriteCallStack(buffer, exec, (flags & DBG_STATE_CALLSTACK) != 0);
    } else {
        // With no code running, this address of all ones replaces the whole frame part: position,
        // ids, locals, self and call stack are left out. The blocks from the globals on follow in
        // both cases.
        Dbg_U64(buffer, 0xFFFFFFFFFFFFFFFFull);
    }
    GetGlobalVariables(buffer, (flags & DBG_STATE_GLOBALS) != 0);
    Debug_WriteOutput(buffer);
    GetStructureCounts(buffer);
    GetAllInstanceIDs(buffer, (flags & DBG_STATE_INSTANCES) != 0);
    WriteRenderStates(buffer, (flags & DBG_STATE_RENDER) != 0);
    Debug_WriteSurfaceIds(buffer, (flags & DBG_STATE_SURFACES) != 0);
    Debug_WriteErrorMessage(buffer);
}

// Sends no frame, output or error text, so the reader must know from the request which of the two
// layouts it gets.
void VM::GetRuntimeStateRealtime(IBuffer* buffer, int flags)
{
    GetGlobalVariables(buffer, (flags & DBG_STATE_GLOBALS) != 0);
    GetStructureCounts(buffer);
    GetAllInstanceIDs(buffer, (flags & DBG_STATE_INSTANCES) != 0);
}

void VM::GetStructureCounts(IBuffer* buffer)
{
    using namespace Function_Data_Structures;
    Dbg_U32(buffer, (uint32_t)listnumb);
    Dbg_U32(buffer, (uint32_t)stacknumb);
    Dbg_U32(buffer, (uint32_t)mapnumb);
    Dbg_U32(buffer, (uint32_t)queuenumb);
    Dbg_U32(buffer, (uint32_t)prionumb);
    Dbg_U32(buffer, (uint32_t)gridnumb);
}

void VM::GetAllInstanceIDs(IBuffer* buffer, bool flag)
{
    DbgCount count(buffer);
    uint32_t n = 0;
    if (flag && Run_Room) {
        // Follows the room's active list, so an instance that is not linked there is not reported.
        // Each entry is eight bytes and has no key.
        for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next) {
            Dbg_U32(buffer, (uint32_t)inst->i_id);
            Dbg_U32(buffer, (uint32_t)inst->i_objindex);
            ++n;
        }
    }
    count.End(n);
}

void VM::WriteRenderStates(IBuffer* buffer, bool flag)
{
    if (!flag) {
        // A lone 0 says no states follow; a full block opens with 38 instead.
        Dbg_U32(buffer, 0);
        return;
    }
    Dbg_U32(buffer, 38);
    g_States.WriteStatesToBuffer(buffer);
    Dbg_U32(buffer, Draw_Color);
    Dbg_U32(buffer, (uint32_t)Draw_Alpha);
    // The draw values come after the block from g_States, in this fixed order, with 3D mode last
    // and reduced to 1 or 0.
    Dbg_U32(buffer, GR_3DMode ? 1u : 0u);
}
