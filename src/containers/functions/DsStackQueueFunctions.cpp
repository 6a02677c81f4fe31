// The stack and queue script functions: last-in-first-out and first-in-first-out containers of
// script values named by ids. Each function checks the id ("Data structure with index does not
// exist." when it names no container) and makes one call of CDS_Stack or CDS_Queue, holding the
// data-structure lock while it uses the container.
#include "containers/functions/DsStackQueueFunctions.h"

#include "containers/DsHelpers.h"
#include "containers/DsQueue.h"
#include "containers/DsStack.h"
#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"

namespace {

// ---- Stacks ----

void F_DsStackCreate(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Shares the entry that compiled code uses, so both routes create stacks in the same way.
    Result_SetReal(result, KZQSL_ds_stack_create());
}

void F_DsStackDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // False means that no stack had this id, which is the only case that gives the message.
    if (!DS_DestroyStack(KZGetInt32(args, 0)))
        DS_ReportInvalidId();
}

void F_DsStackClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        stack->Clear();
}

// Replaces the content of the stack named first with that of the stack named second.
void F_DsStackCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Stack* stack = DS_GetStack(KZGetInt32(args, 0));
    // Skipping this lookup when the first id failed leaves source null for either bad id, so the
    // single test below covers both and the message appears once.
    CDS_Stack* source = stack ? DS_GetStack(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    stack->Assign(source);
}

void F_DsStackSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // An invalid id stores no size, so a script can't take the 0 of an empty stack as a sign of a
    // bad id; the result just stays as it came in.
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        Result_SetReal(result, stack->Size());
}

void F_DsStackEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        Result_SetReal(result, stack->Empty() ? 1.0 : 0.0);
}

void F_DsStackPush(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // The function is registered with -1 arguments, so the count must be checked before args[0] is
    // read. At least one value is required: a call with only an id gets the invalid-id message
    // even when the stack exists.
    if (argc < 2)
        return DS_ReportInvalidId();
    DS_AutoMutex lock;
    CDS_Stack* stack = DS_GetStack(KZGetInt32(args, 0));
    if (!stack)
        return DS_ReportInvalidId();
    // Arguments are pushed from left to right, so the last one ends on top: after ds_stack_push(s,
    // 1, 2, 3) the first pop gives 3.
    for (int i = 1; i < argc; ++i)
        stack->Push(&args[i]);
}

void F_DsStackPop(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        Result_CopyOrUndefined(result, stack->Pop());
}

// Same path as ds_stack_pop, but the value stays on the stack.
void F_DsStackTop(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        Result_CopyOrUndefined(result, stack->Top());
}

void F_DsStackWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        Result_SetContainerText(result, stack->WriteToString());
}

void F_DsStackRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    // The text is read only once the id has named a stack. The argument count goes to Ds_LegacyArg
    // along with the arguments because the third one is optional.
    if (CDS_Stack* stack = Ds_Container(args, DS_GetStack))
        stack->ReadFromString(KZGetString(args, 1), Ds_LegacyArg(argc, args));
}

// ---- Queues ----

void F_DsQueueCreate(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DsQueueCreate());
}

void F_DsQueueDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!DS_DestroyQueue(KZGetInt32(args, 0)))
        DS_ReportInvalidId();
}

void F_DsQueueClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        queue->Clear();
}

void F_DsQueueCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Queue* queue = DS_GetQueue(KZGetInt32(args, 0));
    // As for stacks, a bad first id leaves source null, so one test serves both ids and queue is
    // known to be valid after it.
    CDS_Queue* source = queue ? DS_GetQueue(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    queue->Assign(source);
}

void F_DsQueueSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_SetReal(result, queue->Size());
}

void F_DsQueueEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_SetReal(result, queue->Empty() ? 1.0 : 0.0);
}

void F_DsQueueEnqueue(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    // Only the id is required here, unlike ds_stack_push: with a valid queue and no values the
    // loop below doesn't run, and the call adds nothing and gives no message.
    if (argc < 1)
        return DS_ReportInvalidId();
    DS_AutoMutex lock;
    CDS_Queue* queue = DS_GetQueue(KZGetInt32(args, 0));
    if (!queue)
        return DS_ReportInvalidId();
    // Values join in argument order, so after ds_queue_enqueue(q, 1, 2, 3) the first dequeue gives
    // 1 and the tail is 3.
    for (int i = 1; i < argc; ++i)
        queue->Enqueue(&args[i]);
}

void F_DsQueueDequeue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The removed value is reached through a pointer, so it must be copied while the lock is still
    // held.
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_CopyOrUndefined(result, queue->Dequeue());
}

void F_DsQueueHead(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_CopyOrUndefined(result, queue->Head());
}

// Reads the opposite end from ds_queue_head, the value enqueued last; neither function removes
// anything.
void F_DsQueueTail(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_CopyOrUndefined(result, queue->Tail());
}

void F_DsQueueWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        Result_SetContainerText(result, queue->WriteToString());
}

void F_DsQueueRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Queue* queue = Ds_Container(args, DS_GetQueue))
        queue->ReadFromString(KZGetString(args, 1), Ds_LegacyArg(argc, args));
}

// Push is the one row with -1, which accepts any number of arguments, so F_DsStackPush checks its
// own count. The row order fixes the function indices.
const SFunctionEntry s_stackFunctions[] = {
    {"ds_stack_create", F_DsStackCreate, 0, true},
    {"ds_stack_destroy", F_DsStackDestroy, 1, true},
    {"ds_stack_clear", F_DsStackClear, 1, true},
    {"ds_stack_copy", F_DsStackCopy, 2, true},
    {"ds_stack_size", F_DsStackSize, 1, true},
    {"ds_stack_empty", F_DsStackEmpty, 1, true},
    {"ds_stack_push", F_DsStackPush, -1, true},
    {"ds_stack_pop", F_DsStackPop, 1, true},
    {"ds_stack_top", F_DsStackTop, 1, true},
    {"ds_stack_write", F_DsStackWrite, 1, true},
    {"ds_stack_read", F_DsStackRead, 2, true},
};

// Kept apart from the stack table so that each family can be registered by its own call. Enqueue
// is the variadic row here.
const SFunctionEntry s_queueFunctions[] = {
    {"ds_queue_create", F_DsQueueCreate, 0, true},
    {"ds_queue_destroy", F_DsQueueDestroy, 1, true},
    {"ds_queue_clear", F_DsQueueClear, 1, true},
    {"ds_queue_copy", F_DsQueueCopy, 2, true},
    {"ds_queue_size", F_DsQueueSize, 1, true},
    {"ds_queue_empty", F_DsQueueEmpty, 1, true},
    {"ds_queue_enqueue", F_DsQueueEnqueue, -1, true},
    {"ds_queue_dequeue", F_DsQueueDequeue, 1, true},
    {"ds_queue_head", F_DsQueueHead, 1, true},
    {"ds_queue_tail", F_DsQueueTail, 1, true},
    {"ds_queue_write", F_DsQueueWrite, 1, true},
    {"ds_queue_read", F_DsQueueRead, 2, true},
};

} // namespace

void InitDsStackFunctions() { Family_Register(s_stackFunctions, sizeof s_stackFunctions / sizeof s_stackFunctions[0]); }

void InitDsQueueFunctions() { Family_Register(s_queueFunctions, sizeof s_queueFunctions / sizeof s_queueFunctions[0]); }

int32_t KZQSL_ds_stack_create()
{
    return DS_AddStack(new CDS_Stack());
}

// Does the work of F_DsStackPush for arguments passed as an array of pointers. That is why the
// array and its first entry are checked for null as well as the count.
void KZQSL_ds_stack_push(int32_t argc, KZRValue** args)
{
    if (argc < 2 || !args || !args[0])
        return DS_ReportInvalidId();
    DS_AutoMutex lock;
    // Each argument has its own pointer, so the reader is given args[0] with index 0, not the
    // array with an index.
    CDS_Stack* stack = DS_GetStack(KZGetInt32(args[0], 0));
    if (!stack)
        return DS_ReportInvalidId();
    for (int i = 1; i < argc; ++i) {
        // Null entries are skipped without a message: with argc 4 and args[2] null, args[1] and
        // args[3] are pushed.
        if (args[i])
            stack->Push(args[i]);
    }
}

RValue* KZQSL_ds_stack_pop(int32_t id)
{
    DS_AutoMutex lock;
    CDS_Stack* stack = DS_GetStack(id);
    if (!stack) {
        DS_ReportInvalidId();
        return nullptr;
    }
    // Returns the stack's own pointer without a copy, where F_DsStackPop copies into a result. The
    // lock ends with this return, so it doesn't cover the caller's use of the value.
    return stack->Pop();
}
