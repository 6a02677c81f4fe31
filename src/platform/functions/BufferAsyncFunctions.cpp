// The asynchronous buffer functions: saving and loading a buffer through the queue of the
// file layer, alone or in a group. They fill in their places in the buffer family.

#include "platform/functions/BufferAsyncFunctions.h"

#include "containers/functions/BufferFunctions.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "platform/BufferAsync.h"

namespace {

typedef RValue& R;
typedef CInstance* I;

void F_BUFFER_Save_Async(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, BufferAsync_Save(b, KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3)));
}

void F_BUFFER_Load_Async(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    if (IBuffer* b = ArgBuffer(a, 0))
        Result_SetReal(r, BufferAsync_Load(b, KZGetString(a, 1), KZGetInt32(a, 2), KZGetInt32(a, 3)));
}

void F_BUFFER_Async_Group_Begin(R, I, I, int, RValue* a) { BufferAsync_GroupBegin(KZGetString(a, 0)); }

void F_BUFFER_Async_Group_End(R r, I, I, int, RValue*) { Result_SetReal(r, BufferAsync_GroupEnd()); }

void F_BUFFER_Async_Group_Option(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, BufferAsync_GroupOption(KZGetString(a, 0), &a[1]));
}

const SFunctionEntry s_functions[] = {
    {"buffer_save_async", F_BUFFER_Save_Async, 4},
    {"buffer_load_async", F_BUFFER_Load_Async, 4},
    {"buffer_async_group_begin", F_BUFFER_Async_Group_Begin, 1},
    {"buffer_async_group_end", F_BUFFER_Async_Group_End, 0},
    {"buffer_async_group_option", F_BUFFER_Async_Group_Option, 2},
};

} // namespace

void InitBufferAsyncFunctions() { Family_Replace(s_functions, sizeof s_functions / sizeof s_functions[0]); }
