// Values in buffers: the saved form of a script value, of an object's variable list and of
// all globals. Each value is its kind word (s32) and a
// payload by kind: numbers and bools as f64, strings as zero-terminated text, arrays as a row
// count and per row a length and the cells, int32 as s32, int64 and pointers as u64 (all 64
// bits). Every other kind is the kind word alone, so objects come back as null objects.
//
// Reading trusts nothing: counts are bounded by the bytes left, nesting by a depth limit, and a
// pointer read back never owns what it points at.

#include "containers/RValueBuffer.h"

#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/RValue.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

namespace {

// Nested arrays deeper than this are refused when reading, so a corrupt buffer cannot run the
// reader out of stack.
constexpr int MAX_ARRAY_DEPTH = 256;

bool ReadValue(RValue* v, IBuffer* b, int depth);

bool ReadArray(RValue* v, IBuffer* b, int depth)
{
    v->kind = KIND_ARRAY;
    v->pRefArray = ARRAY_RefAlloc(v);
    RefDynamicArrayOfRValue* a = v->pRefArray;
    // Each row and each cell takes at least 4 bytes, which bounds the counts a buffer can
    // truthfully hold.
    int32_t rows;
    if (!a || depth >= MAX_ARRAY_DEPTH || !RValueBuffer_ReadInt(b, &rows) || rows < 0 || rows > b->Remaining() / 4)
        return false;
    if (rows > 0) {
        a->m_pRows = (DynamicArrayOfRValue*)MemoryManager::Alloc(sizeof(DynamicArrayOfRValue) * (size_t)rows, __FILE__, __LINE__, true);
        if (!a->m_pRows)
            return false;
        a->m_rowCount = rows;
    }
    for (int32_t i = 0; i < rows; ++i) {
        int32_t length;
        if (!RValueBuffer_ReadInt(b, &length) || length < 0 || length > b->Remaining() / 4)
            return false;
        DynamicArrayOfRValue& row = a->m_pRows[i];
        if (length > 0) {
            row.items = (RValue*)MemoryManager::Alloc(sizeof(RValue) * (size_t)length, __FILE__, __LINE__, true);
            if (!row.items)
                return false;
            row.length = length;
        }
        for (int32_t j = 0; j < length; ++j)
            if (!ReadValue(&row.items[j], b, depth + 1))
                return false;
    }
    return true;
}

bool ReadValue(RValue* v, IBuffer* b, int depth)
{
    v->v64 = 0;
    int32_t kind;
    if (!RValueBuffer_ReadInt(b, &kind)) {
        v->kind = KIND_UNDEFINED;
        return false;
    }
    v->kind = (uint32_t)kind;
    RValue tmp;
    RV_Clear(&tmp);
    bool ok = true;
    switch (v->kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
        ok = b->Read(eBuffer_F64, &tmp) == 0;
        v->val = ok ? tmp.val : 0.0;
        break;
    case KIND_STRING: {
        char* text = b->ReadString();
        ok = text != nullptr;
        KZSetString(v, text);
        MemoryManager::Free(text);
        break;
    }
    case KIND_ARRAY:
        ok = ReadArray(v, b, depth);
        break;
    case KIND_PTR:
    case KIND_INT64:
        ok = b->Read(eBuffer_U64, &tmp) == 0;
        v->v64 = ok ? tmp.v64 : 0;
        // NOTE: an owned pointer deletes its target when released; a saved address names nothing
        // this value may delete.
        if (v->kind == KIND_PTR)
            v->flags &= ~ERV_Owned;
        break;
    case KIND_INT32: {
        int32_t i;
        ok = RValueBuffer_ReadInt(b, &i);
        v->v32 = i;
        break;
    }
    default:
        break;
    }
    FREE_RValue(&tmp);
    if (!ok && v->kind != KIND_ARRAY) {
        if (RV_HoldsRef(v))
            FREE_RValue__Pre(v);
        v->v64 = 0;
        v->kind = KIND_UNDEFINED;
    }
    return ok;
}

void WriteValue(const RValue* v, IBuffer* b, int depth)
{
    uint32_t kind = v->kind;
    // An array nested deeper than the reader accepts (only a cyclic one can be) is cut there.
    if (kind == KIND_ARRAY && depth >= MAX_ARRAY_DEPTH)
        kind = KIND_UNDEFINED;
    RValueBuffer_WriteInt(b, (int32_t)kind);
    RValue tmp;
    switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
        RV_SetReal(&tmp, v->val);
        b->Write(eBuffer_F64, &tmp);
        break;
    case KIND_STRING:
        b->Write(v->pRefString ? v->pRefString->m_thing : nullptr);
        break;
    case KIND_ARRAY: {
        const RefDynamicArrayOfRValue* a = v->pRefArray;
        RValueBuffer_WriteInt(b, a ? a->m_rowCount : 0);
        for (int32_t i = 0; a && i < a->m_rowCount; ++i) {
            const DynamicArrayOfRValue& row = a->m_pRows[i];
            RValueBuffer_WriteInt(b, row.length);
            for (int32_t j = 0; j < row.length; ++j)
                WriteValue(&row.items[j], b, depth + 1);
        }
        break;
    }
    case KIND_PTR:
    case KIND_INT64:
        RV_SetInt64(&tmp, v->v64);
        b->Write(eBuffer_U64, &tmp);
        break;
    case KIND_INT32:
        RValueBuffer_WriteInt(b, v->v32);
        break;
    default:
        break;
    }
}

} // namespace

void RValueBuffer_WriteInt(IBuffer* b, int32_t i)
{
    RValue v;
    RV_SetReal(&v, (double)i);
    b->Write(eBuffer_S32, &v);
}

bool RValueBuffer_ReadInt(IBuffer* b, int32_t* out)
{
    RValue v;
    RV_Clear(&v);
    bool ok = b->Read(eBuffer_S32, &v) == 0;
    *out = ok ? (int32_t)v.val : 0;
    FREE_RValue(&v);
    return ok;
}


void RValue::Serialise(IBuffer* b) const { WriteValue(this, b, 0); }

bool RValue::DeSerialise(IBuffer* b) { return ReadValue(this, b, 0); }

// ---- Variable lists and globals ----

namespace {

// Only variables keyed by id have a name to be saved under.
bool IsIdKey(const RVariable* e) { return (e->m_key.kind & KIND_MASK) == KIND_INT32; }

} // namespace

void CVariableList::Serialise(IBuffer* buffer)
{
    // Only variables keyed by id have a name to be saved under; named and value-keyed
    // properties belong to the object layer and are not part of a saved game.
    int32_t count = 0;
    for (RVariable* e : m_buckets)
        for (; e; e = e->m_pNext)
            count += IsIdKey(e) ? 1 : 0;
    RValueBuffer_WriteInt(buffer, count);
    for (RVariable* e : m_buckets) {
        for (; e; e = e->m_pNext) {
            if (!IsIdKey(e))
                continue;
            buffer->Write(Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_SELF, e->m_key.v32));
            e->m_value.Serialise(buffer);
        }
    }
}

bool CVariableList::DeSerialise(IBuffer* buffer)
{
    Clear();
    // An entry takes at least 5 bytes: a name's terminator and a kind word.
    int32_t count;
    if (!RValueBuffer_ReadInt(buffer, &count) || count < 0 || count > buffer->Remaining() / 5)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        char* name = buffer->ReadString();
        if (!name)
            return false;
        int id = Variable_FindNameNoAlloc(name);
        bool ok;
        if (id < 0) {
            dbg_csol->Output("WARNING: Load game failed to find variable \"%s\"\n", name);
            RValue skipped;
            RV_Clear(&skipped);
            ok = skipped.DeSerialise(buffer);
            FREE_RValue(&skipped);
        } else {
            RVariable* e = Alloc(id);
            ok = e->m_value.DeSerialise(buffer);
            Add(e);
        }
        MemoryManager::Free(name);
        if (!ok)
            return false;
    }
    return true;
}

void Variable_Global_Serialise(IBuffer* buffer)
{
    int32_t count = g_nGlobalVariables > 0 ? g_nGlobalVariables : 0;
    RValueBuffer_WriteInt(buffer, count);
    for (int32_t i = 0; i < count; ++i) {
        RValue* cell = g_pGlobal ? g_pGlobal->GetSlotCell(i) : nullptr;
        RValue unset = {{0}, 0, KIND_UNSET};
        (cell ? cell : &unset)->Serialise(buffer);
    }
    RValueBuffer_WriteInt(buffer, globdecl.m_count);
    for (int32_t i = 0; i < globdecl.m_count; ++i)
        RValueBuffer_WriteInt(buffer, globdecl.m_pItems[i] ? 1 : 0);
}

bool Variable_Global_ReadState(IBuffer* buffer, SGlobalVariableState* state)
{
    *state = SGlobalVariableState();
    int32_t count;
    if (!RValueBuffer_ReadInt(buffer, &count))
        return false;
    if (count != g_nGlobalVariables) {
        // NOTE: reading the current count from a file of another count would misplace every
        // value after it, so nothing is read.
        KZError("Save game format has changed");
        return false;
    }
    RValue* values = count > 0 ? (RValue*)MemoryManager::Alloc(sizeof(RValue) * (size_t)count, __FILE__, __LINE__, true) : nullptr;
    bool ok = count == 0 || values;
    state->m_pValues = values;
    while (ok && state->m_count < count) {
        RV_Clear(&values[state->m_count]);
        // A value that fails may still hold part of an array: it is counted and released.
        ok = values[state->m_count++].DeSerialise(buffer);
    }
    int32_t flagCount = 0;
    ok = ok && RValueBuffer_ReadInt(buffer, &flagCount) && flagCount >= 0
         && flagCount <= buffer->Remaining() / 4;
    if (ok && flagCount > 0) {
        state->m_pFlags = (bool*)MemoryManager::Alloc((size_t)flagCount, __FILE__, __LINE__, true);
        ok = state->m_pFlags != nullptr;
        for (int32_t i = 0; ok && i < flagCount; ++i) {
            int32_t f;
            ok = RValueBuffer_ReadInt(buffer, &f);
            state->m_pFlags[i] = f != 0;
        }
        state->m_flagCount = flagCount;
    }
    if (!ok)
        Variable_Global_FreeState(state);
    return ok;
}

bool Variable_Global_DeSerialise(IBuffer* buffer)
{
    // Everything is read into staging first and applied only when the whole read succeeded.
    SGlobalVariableState state;
    if (!Variable_Global_ReadState(buffer, &state))
        return false;
    const bool ok = g_pGlobal != nullptr;
    Variable_Global_ApplyState(&state);
    return ok;
}
