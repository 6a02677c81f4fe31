// The buffer script functions: each reads its arguments, finds the buffer by id and calls one
// buffer operation. An id that names no buffer gives the non-fatal "Illegal Buffer Index" and
// the function's default result.

#include "containers/functions/BufferFunctions.h"

#include "containers/BufferTable.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Hooks.h"

#include <climits>

// Each script function here has the same shape: it reads its arguments from the RValue array by
// position, turns argument 0 into an IBuffer pointer, calls one method on it and puts the outcome
// in the result. Where a failure value exists it is stored first, so an early return already
// leaves the right answer. ArgBuffer is the shared lookup that also reports a bad id; functions
// that call GetIBuffer directly choose their own reaction. A static table binds script names to
// functions, and InitBufferFunctions registers it before running the stored completions, which
// must therefore be added earlier.
IBuffer* ArgBuffer(RValue* args, int i, const char* message)
{
    IBuffer* b = GetIBuffer(KZGetInt32(args, i));
    if (!b)
        Error_Show_Action(message, false);
    return b;
}

namespace {

constexpr int MAX_COMPLETIONS = 4;
// Filled from index 0 without gaps; only the first s_completionCount entries are valid to call.
void (*s_completions[MAX_COMPLETIONS])();
int s_completionCount = 0;

typedef RValue& R;
typedef CInstance* I;

// A plain cast with no range check, so the buffer method receives whatever integer the script
// passed.
eBuffer_Type ArgType(RValue* args, int i) { return (eBuffer_Type)KZGetInt32(args, i); }

// ---- Creation and deletion ----

void F_BUFFER_Create(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    int size = KZGetInt32(a, 0);
    int kind = KZGetInt32(a, 1);
    int alignment = KZGetInt32(a, 2);
    if (size < 1) {
        Error_Show_Action("buffer_create: Illegal size", false);
        return;
    }
    // Both ends are allowed, and a value need not be a power of two: 1, 3 and 1024 pass, 0 and
    // 1025 are refused.
    if (alignment < 1 || alignment > 1024) {
        Error_Show_Action("buffer_create: Illegal alignment size", false);
        return;
    }
    int id = CreateBuffer(size, kind, alignment);
    // The size message is given only when the kind lies in the known range. With a kind outside
    // it, a failed creation shows no message here and the script just gets the negative id.
    if (id < 0 && kind >= eBuffer_Format_Fixed && kind <= eBuffer_Format_VBuffer)
        Error_Show_Action("buffer_create: Illegal size", false);
    Result_SetReal(r, id);
}

void F_BUFFER_Delete(R, I, I, int, RValue* a)
{
    int id = KZGetInt32(a, 0);
    IBuffer* b = GetIBuffer(id);
    // An unknown id is ignored without a message, unlike in the functions that go through
    // ArgBuffer.
    if (!b)
        return;
    // A buffer with a positive use count stays in the table and keeps its id; the script has to
    // delete it again later.
    if (b->m_UseCount > 0) {
        Error_Show_Action("Cannot delete buffer, it's in use", false);
        return;
    }
    FreeIBuffer(id);
}

// ---- Typed access ----

void F_BUFFER_Write(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->Write(ArgType(a, 1), &a[2]));
}

void F_BUFFER_Read(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    IBuffer* b = ArgBuffer(a, 0);
    if (!b)
        return;
    RValue v;
    RV_Clear(&v);
    // All three conditions are needed to recognise a read past the end: a nonzero return together
    // with the number -3. A stored value of -3 that Read delivers with return 0 is passed on
    // unchanged.
    if (b->Read(ArgType(a, 1), &v) != 0 && RV_Kind(&v) == KIND_NUMBER && v.val == -3.0) {
        Error_Show_Action("Attempting to read from outside the buffer, returning 0", false);
        v.val = 0;
    }
    // The old result is released before it is overwritten. The plain assignment then hands over
    // whatever v holds, so v must not be released as well.
    FREE_RValue(&r);
    r = v;
}

void F_BUFFER_Poke(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Poke(KZGetInt32(a, 1), ArgType(a, 2), &a[3]);
}

void F_BUFFER_Peek(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    // Peek writes straight into the result, with no local value and no out-of-range message as in
    // buffer_read.
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Peek(KZGetInt32(a, 1), ArgType(a, 2), &r);
}

void F_BUFFER_Seek(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->Seek(KZGetInt32(a, 1), KZGetInt32(a, 2)));
}

// ---- Files ----

void F_BUFFER_Save(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Save(KZGetString(a, 1), 0, -1);
}

void F_BUFFER_Save_Ext(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Save(KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3));
}

void F_BUFFER_Load(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    const char* name = KZGetString(a, 0);
    int id = CreateBuffer(0, eBuffer_Format_Grow, 1);
    IBuffer* b = GetIBuffer(id);
    // The test order matters: Load runs only on a buffer that exists. On failure the new buffer is
    // freed again, so no unused id is left behind, and the result is still -1.
    if (!b || !b->Load(name, 0, -1, 0)) {
        FreeIBuffer(id);
        Error_Show_Action("Cannot load buffer file", false);
        return;
    }
    Result_SetReal(r, id);
}

void F_BUFFER_Load_Ext(R, I, I, int, RValue* a)
{
    // Argument 2 goes to the last parameter of Load; the two middle ones get the same 0 and -1 as
    // in buffer_load, while buffer_load_partial takes all three from the script.
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Load(KZGetString(a, 1), 0, -1, KZGetInt32(a, 2));
}

void F_BUFFER_Load_Partial(R, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Load(KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3), KZGetInt32(a, 4));
}

// ---- Whole-buffer operations ----

void F_BUFFER_Copy(R, I, I, int, RValue* a)
{
    int sourceId = KZGetInt32(a, 0);
    int targetId = KZGetInt32(a, 3);
    IBuffer* source = GetIBuffer(sourceId);
    IBuffer* target = GetIBuffer(targetId);
    if (!source || !target) {
        Error_Show_Action("Illegal Source Buffer Index", false);
        return;
    }
    // Ids are compared after both lookups, so the same unknown id given twice yields the index
    // message, not this one.
    if (sourceId == targetId) {
        Error_Show_Action("Source and Destination buffers can't be the same", false);
        return;
    }
    source->Copy(KZGetInt32(a, 1), KZGetInt32(a, 2), target, KZGetInt32(a, 4));
}

void F_BUFFER_Exists(R r, I, I, int, RValue* a)
{
    bool exists = false;
    // Other kinds, such as undefined or an array, answer false without being converted to an
    // integer.
    switch (RV_Kind(&a[0])) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_STRING:
        exists = GetIBuffer(KZGetInt32(a, 0)) != nullptr;
        break;
    default:
        break;
    }
    Result_SetBool(r, exists);
}

void F_BUFFER_Get_Type(R r, I, I, int, RValue* a)
{
    IBuffer* b = GetIBuffer(KZGetInt32(a, 0));
    // A missing buffer gives -1 with no message, so a script can probe an id quietly.
    Result_SetReal(r, b ? b->m_Type : -1);
}

void F_BUFFER_Get_Alignment(R r, I, I, int, RValue* a)
{
    IBuffer* b = GetIBuffer(KZGetInt32(a, 0));
    Result_SetReal(r, b ? b->m_Alignment : -1);
}

void F_BUFFER_Fill(R, I, I, int, RValue* a)
{
    // The order changes here: the script passes argument 4 last, but Fill takes it second, ahead
    // of the type and value.
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Fill(KZGetInt32(a, 1), KZGetInt32(a, 4), ArgType(a, 2), &a[3], 0, true);
}

void F_BUFFER_Get_Size(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->m_Size);
}

void F_BUFFER_Tell(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, b->m_Position);
}

void F_BUFFER_Resize(R, I, I, int, RValue* a)
{
    IBuffer* b = ArgBuffer(a, 0);
    // A null buffer was already reported by ArgBuffer, so this message appears only when Resize
    // itself refuses.
    if (b && !b->Resize(KZGetInt32(a, 1)))
        Error_Show_Action("buffer_resize: Illegal size", false);
}

void F_BUFFER_MD5(R r, I, I, int, RValue* a)
{
    // MD5 fills the result itself; with a bad id the result is left as the caller passed it.
    if (IBuffer* b = ArgBuffer(a, 0))
        b->MD5(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_SHA1(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->SHA1(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_Base64_Encode(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Base64encode(&r, KZGetInt32(a, 1), KZGetInt32(a, 2));
}

void F_BUFFER_Base64_Decode(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    const char* text = KZGetString(a, 0);
    // Null text skips the creation and uses id -1, which leads to the shared failure branch below.
    int id = text ? CreateBuffer(0, eBuffer_Format_Grow, 1) : -1;
    IBuffer* b = GetIBuffer(id);
    if (!b || !b->Base64decode(text, 0, -1)) {
        FreeIBuffer(id);
        Error_Show_Action("Cannot load buffer file", false);
        return;
    }
    Result_SetReal(r, id);
}

void F_BUFFER_Base64_Decode_Ext(R, I, I, int, RValue* a)
{
    // Decodes into an existing buffer, with argument 2 passed on, where buffer_base64_decode makes
    // a new one and passes 0.
    if (IBuffer* b = ArgBuffer(a, 0))
        b->Base64decode(KZGetString(a, 1), KZGetInt32(a, 2), -1);
}

void F_BUFFER_Sizeof(R r, I, I, int, RValue* a) { Result_SetReal(r, IBuffer::SizeOf(ArgType(a, 0))); }

void F_BUFFER_Get_Address(R r, I, I, int, RValue* a)
{
    if (IBuffer* b = ArgBuffer(a, 0, "buffer_get_address: Illegal Buffer Index")) {
        // The result becomes the data pointer itself, not a copy of the bytes, and the use count
        // is not changed.
        FREE_RValue(&r);
        RV_SetPtr(&r, b->m_pData);
    }
}

// Registration order fixes the function indices. The rows without a function are filled in
// by the completions of the layers that own surfaces, vertex buffers and the asynchronous file
// queue.
const SFunctionEntry s_functions[] = {
    {"buffer_create", F_BUFFER_Create, 3},
    {"buffer_delete", F_BUFFER_Delete, 1},
    {"buffer_write", F_BUFFER_Write, 3},
    {"buffer_read", F_BUFFER_Read, 2},
    {"buffer_poke", F_BUFFER_Poke, 4},
    {"buffer_peek", F_BUFFER_Peek, 3},
    {"buffer_seek", F_BUFFER_Seek, 3},
    {"buffer_save", F_BUFFER_Save, 2},
    {"buffer_save_ext", F_BUFFER_Save_Ext, 4},
    {"buffer_load", F_BUFFER_Load, 1},
    {"buffer_load_ext", F_BUFFER_Load_Ext, 3},
    {"buffer_load_partial", F_BUFFER_Load_Partial, 5},
    {"buffer_save_async", nullptr, 4},
    {"buffer_load_async", nullptr, 4},
    {"buffer_async_group_begin", nullptr, 1},
    {"buffer_async_group_end", nullptr, 0},
    {"buffer_async_group_option", nullptr, 2},
    {"buffer_copy", F_BUFFER_Copy, 5},
    {"buffer_exists", F_BUFFER_Exists, 1},
    {"buffer_get_type", F_BUFFER_Get_Type, 1},
    {"buffer_get_alignment", F_BUFFER_Get_Alignment, 1},
    {"buffer_fill", F_BUFFER_Fill, 5},
    {"buffer_get_size", F_BUFFER_Get_Size, 1},
    {"buffer_tell", F_BUFFER_Tell, 1},
    {"buffer_resize", F_BUFFER_Resize, 2},
    {"buffer_md5", F_BUFFER_MD5, 3},
    {"buffer_sha1", F_BUFFER_SHA1, 3},
    {"buffer_base64_encode", F_BUFFER_Base64_Encode, 3},
    {"buffer_base64_decode", F_BUFFER_Base64_Decode, 1},
    {"buffer_base64_decode_ext", F_BUFFER_Base64_Decode_Ext, 3},
    {"buffer_sizeof", F_BUFFER_Sizeof, 1},
    {"buffer_get_address", F_BUFFER_Get_Address, 1},
    {"buffer_get_surface", nullptr, 5},
    {"buffer_set_surface", nullptr, 5},
    {"buffer_create_from_vertex_buffer", nullptr, 3},
    {"buffer_create_from_vertex_buffer_ext", nullptr, 5},
    {"buffer_copy_from_vertex_buffer", nullptr, 5},
};

} // namespace

// Adding is idempotent: the duplicate search comes before the room check, so a function already
// stored returns true even when all four places are taken. Null is never stored and returns false.
// A completion added after InitBufferFunctions has run is stored but not called by that run.
bool BufferFunctions_AddCompletion(void (*complete)())
{
    for (int i = 0; i < s_completionCount; ++i)
        if (s_completions[i] == complete)
            return true;
    if (!complete || s_completionCount >= MAX_COMPLETIONS)
        return false;
    s_completions[s_completionCount++] = complete;
    return true;
}

void InitBufferFunctions()
{
    // The table has to be registered first, because completions replace rows that must already
    // exist.
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
    if (s_completionCount == 0)
        Hook_Missing("BufferFunctions_AddCompletion (the surface, vertex-buffer and asynchronous buffer functions)");
    // Completions run in the order they were added.
    for (int i = 0; i < s_completionCount; ++i)
        s_completions[i]();
}
