// Container values: the precision, the cell operations and the value records of the container
// text forms. A record is a 32-bit kind word and a payload chosen by the whole word, so marked
// numbers (nested container ids) and other unsupported kinds are written as the word alone and
// read back as undefined, which keeps the stream aligned. Reading checks every count against the
// bytes that remain, so a damaged text fails instead of allocating or reading past its block.
#include "containers/DsValues.h"

#include "containers/Stream.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/GarbageCollect.h"
#include "core/MemoryManager.h"
#include "core/ValueArray.h"

#include <cmath>
#include <cstring>

double theprec = 1e-8;
void (*g_pDsMarkValue)(RValue*, unsigned char*, int) = RVALUE_GC;

namespace {

// Arrays may hold themselves; nesting deeper than this is written as an empty array, and a
// text nested deeper is refused when read, so neither side can run out of stack.
constexpr int kMaxArrayDepth = 256;
// The most elements one container block may hold.
constexpr int64_t kMaxElements = 0x7FFFFFFF / 2;

bool IsString(const RValue* v)
{
    return v->kind == KIND_STRING;
}

void WriteValueAt(CStream* s, const RValue* v, int depth);

void WriteArray(CStream* s, const RValue* v, int depth)
{
    const RefDynamicArrayOfRValue* a = v->pRefArray;
    if (!a || depth >= kMaxArrayDepth) {
        s->WriteInteger(0);
        return;
    }
    s->WriteInteger(a->m_rowCount);
    for (int32_t i = 0; i < a->m_rowCount; ++i) {
        const DynamicArrayOfRValue& row = a->m_pRows[i];
        const int32_t length = row.items ? row.length : 0;
        s->WriteInteger(length);
        for (int32_t j = 0; j < length; ++j)
            WriteValueAt(s, &row.items[j], depth + 1);
    }
}

void WriteValueAt(CStream* s, const RValue* v, int depth)
{
    s->WriteInteger((int32_t)v->kind);
    switch (v->kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
        s->WriteReal(v->val);
        break;
    case KIND_STRING:
        s->WriteString(RV_Text(v));
        break;
    case KIND_ARRAY:
        WriteArray(s, v, depth);
        break;
    case KIND_PTR:
        // NOTE: the format keeps 32 bits of a pointer; native pointers do not survive a text.
        s->WriteInteger64((int64_t)(uint32_t)(uintptr_t)v->ptr);
        break;
    case KIND_UNDEFINED:
        break;
    case KIND_INT32:
        s->WriteInteger(v->v32);
        break;
    case KIND_INT64:
        s->WriteInteger64(v->v64);
        break;
    default:
        dbg_csol->Output("Attempting to WriteValue for unsupported type %d\n", (int)v->kind);
        break;
    }
}

bool ReadValueAt(RValue* v, CStream* s, int mode, int depth);

// A string payload: a count and that many bytes, all of which must be there.
bool ReadStringPayload(RValue* v, CStream* s)
{
    if (s->Remaining() < 4)
        return false;
    const int32_t count = s->ReadInteger();
    if (count < 0 || count > s->Remaining())
        return false;
    if (count == 0) {
        KZSetString(v, (const char*)nullptr);
        return true;
    }
    s->SetPosition(s->GetPosition() - 4);
    char* text = s->ReadString();
    if (!text)
        return false;
    KZAdoptString(v, text, (int32_t)strlen(text));
    return true;
}

// An array payload: rows, then per row a length and that many records.
bool ReadArrayPayload(RValue* v, CStream* s, int mode, int depth)
{
    if (depth > kMaxArrayDepth || s->Remaining() < 4)
        return false;
    const int32_t rows = s->ReadInteger();
    if (rows < 0 || rows > s->Remaining() / 4)
        return false;
    v->v64 = 0;
    v->pRefArray = ARRAY_RefAlloc(v);
    RefDynamicArrayOfRValue* a = v->pRefArray;
    if (rows == 0)
        return true;
    a->m_pRows = (DynamicArrayOfRValue*)KZ_ALLOC((size_t)rows * sizeof(DynamicArrayOfRValue), true);
    if (!a->m_pRows)
        return false;
    a->m_rowCount = rows;
    for (int32_t i = 0; i < rows; ++i) {
        if (s->Remaining() < 4)
            return false;
        const int32_t length = s->ReadInteger();
        if (length < 0 || length > s->Remaining() / 4)
            return false;
        if (length == 0)
            continue;
        DynamicArrayOfRValue& row = a->m_pRows[i];
        row.items = (RValue*)KZ_ALLOC((size_t)length * sizeof(RValue), true);
        if (!row.items)
            return false;
        row.length = length;
        for (int32_t j = 0; j < length; ++j)
            if (!ReadValueAt(&row.items[j], s, mode, depth + 1))
                return false;
    }
    return true;
}

bool ReadValueAt(RValue* v, CStream* s, int mode, int depth)
{
    FREE_RValue(v);
    if (s->Remaining() < 4)
        return false;
    const uint32_t kind = (uint32_t)s->ReadInteger();
    v->kind = kind;
    bool ok = true;
    if (mode == DS_READ_LEGACY) {
        // The legacy record is always a number and a text, and the value is the text.
        if (s->Remaining() < 8)
            ok = false;
        else {
            s->ReadReal();
            ok = ReadStringPayload(v, s);
        }
    } else if (mode == DS_READ_PREVIOUS && kind != KIND_NUMBER && kind != KIND_STRING && kind != KIND_ARRAY) {
        // The previous format has payloads for numbers, strings and arrays only, read as in the
        // current format below. Any other kind word stands alone with a zero payload; but a
        // marked word would make the holder own container 0, so it reads as undefined like in
        // the current format.
        if (DS_IsMarked(v))
            v->kind = KIND_UNDEFINED;
    } else {
        switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL:
            ok = s->Remaining() >= 8;
            v->val = s->ReadReal();
            break;
        case KIND_STRING:
            ok = ReadStringPayload(v, s);
            break;
        case KIND_ARRAY:
            ok = ReadArrayPayload(v, s, mode, depth);
            break;
        case KIND_PTR:
            ok = s->Remaining() >= 8;
            v->ptr = (void*)(uintptr_t)(uint32_t)s->ReadInteger64();
            break;
        case KIND_UNDEFINED:
            break;
        case KIND_INT32:
            ok = s->Remaining() >= 4;
            v->v32 = s->ReadInteger();
            break;
        case KIND_INT64:
            ok = s->Remaining() >= 8;
            v->v64 = s->ReadInteger64();
            break;
        default:
            dbg_csol->Output("Attempting to ReadValue for unsupported type %d\n", (int)kind);
            v->kind = KIND_UNDEFINED;
            break;
        }
    }
    if (!ok)
        FREE_RValue(v);
    return ok;
}

} // namespace

void DS_SetPrecision(double precision)
{
    theprec = std::fabs(precision);
}

void DoOperation(int op, RValue* destination, const RValue* source)
{
    switch (op) {
    case DS_OP_SET:
        ASSIGN_RValue(destination, source);
        break;
    case DS_OP_ADD:
        if (IsString(destination) && IsString(source)) {
            // NOTE: joined in full; a fixed 1024-byte buffer here once cut long texts short.
            char* joined = KZQSL_AddString(RV_Text(destination), RV_Text(source));
            if (joined)
                KZAdoptString(destination, joined, (int32_t)strlen(joined));
            else
                KZCreateString(destination, "");
        } else if (!IsString(destination) && !IsString(source)) {
            const double sum = KZGetReal(destination, 0) + KZGetReal(source, 0);
            FREE_RValue(destination);
            RV_SetReal(destination, sum);
        } else {
            ASSIGN_RValue(destination, source);
        }
        break;
    case DS_OP_MULTIPLY:
        if (!IsString(destination) && !IsString(source)) {
            const double product = KZGetReal(destination, 0) * KZGetReal(source, 0);
            FREE_RValue(destination);
            RV_SetReal(destination, product);
        }
        break;
    default:
        break;
    }
}

void WriteValue(CStream* stream, const RValue* value)
{
    WriteValueAt(stream, value, 0);
}

bool ReadValue(RValue* value, CStream* stream, int mode)
{
    return ReadValueAt(value, stream, mode, 0);
}

void DS_WriteValues(CStream* stream, const RValue* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        WriteValue(stream, &values[i]);
}

bool DS_ReadValues(RValue* values, CStream* stream, int32_t count, int mode)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadValue(&values[i], stream, mode))
            return false;
    }
    return true;
}

bool DS_Reserve(RValue** values, int32_t* reserved, int64_t n)
{
    if (n <= *reserved)
        return true;
    if (n > kMaxElements)
        return false;
    int64_t want = (int64_t)*reserved * 2;
    if (want < n)
        want = n;
    if (want > kMaxElements)
        want = kMaxElements;
    if (!MemoryManager::SetLength((void**)values, (size_t)want * sizeof(RValue), __FILE__, __LINE__))
        return false;
    // NOTE: a reused block may hold old bytes past what was asked of it before; zero them here.
    memset(*values + *reserved, 0, (size_t)(want - *reserved) * sizeof(RValue));
    *reserved = (int32_t)want;
    return true;
}

bool DS_AssignValues(RValue** values, int32_t* reserved, int32_t oldCount, const RValue* source, int32_t count)
{
    if (!DS_Reserve(values, reserved, count))
        return false;
    for (int32_t i = count; i < oldCount; ++i)
        FREE_RValue(&(*values)[i]);
    for (int32_t i = 0; i < count; ++i)
        ASSIGN_RValue(&(*values)[i], &source[i]);
    return true;
}

void DS_FreeValues(RValue** values, int32_t* reserved)
{
    KZ_FREE(*values);
    *values = nullptr;
    *reserved = 0;
}

char* DS_StreamToText(CStream* stream)
{
    char* text = nullptr;
    stream->ConvertToString(&text);
    return text;
}

bool DS_OpenText(CStream* stream, const char* text, int32_t* version)
{
    if (!text || !*text || !stream->ConvertFromString(text) || stream->Remaining() < 4)
        return false;
    *version = stream->ReadInteger();
    return true;
}

bool DS_ReadCount(CStream* stream, int mode, int perRecord, int32_t* count)
{
    if (stream->Remaining() < 4)
        return false;
    *count = stream->ReadInteger();
    // The smallest record: a kind word alone, or in the legacy form word, number and count.
    const int64_t smallest = (int64_t)(mode == DS_READ_LEGACY ? 16 : 4) * (perRecord > 0 ? perRecord : 1);
    return *count >= 0 && *count <= stream->Remaining() / smallest;
}
