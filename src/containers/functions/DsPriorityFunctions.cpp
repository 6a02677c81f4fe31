// The priority-queue script functions: bags of values, each with a priority, from which the
// value of lowest or highest priority is found or taken. Each function checks the id and makes
// one call of CDS_Priority, holding the data-structure lock while it uses the queue.
#include "containers/functions/DsPriorityFunctions.h"

#include "containers/DsPriority.h"
#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"

namespace {

// The new queue goes straight into the data-structure table, and the script gets back only the id,
// as a number. Every other function here starts from that id.
void F_DsPriorityCreate(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, DS_AddPriority(new CDS_Priority()));
}

// Works by id alone: the destroy call returns false when the id names no queue, and that return
// value is what triggers the message, so no lookup comes first.
void F_DsPriorityDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!DS_DestroyPriority(KZGetInt32(args, 0)))
        DS_ReportInvalidId();
}

void F_DsPriorityClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->Clear();
}

void F_DsPriorityCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Taken before either lookup, so that one hold of the lock covers finding both queues and
    // copying between them.
    DS_AutoMutex lock;
    CDS_Priority* queue = DS_GetPriority(KZGetInt32(args, 0));
    // The second id is looked up only when the first one named a queue. A null source therefore
    // stands for either id being invalid, and one test below gives one message for both cases.
    CDS_Priority* source = queue ? DS_GetPriority(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    // The first argument is the destination and the second the source. Here queue can't be null,
    // since source would then be null too. With the same id given twice, Assign receives the queue
    // itself.
    queue->Assign(source);
}

void F_DsPrioritySize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // With an invalid id the body is skipped and nothing is stored here, so the result keeps what
    // the caller put in it.
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_SetReal(result, queue->Size());
}

void F_DsPriorityEmpty(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The answer is stored as the number 1 or 0, not as a bool value, because it goes through
    // Result_SetReal.
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_SetReal(result, queue->Empty() ? 1.0 : 0.0);
}

void F_DsPriorityAdd(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The value comes first and its priority second, the same order as in
    // ds_priority_change_priority.
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->Add(&args[1], &args[2]);
}

void F_DsPriorityChangePriority(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->Change(&args[1], &args[2]);
}

void F_DsPriorityFindPriority(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // Looks up by value and returns the priority found for it. The copy is made while the lock is
    // still held, because Find gives a pointer and not a value of its own.
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_CopyOrUndefined(result, queue->Find(&args[1]));
}

void F_DsPriorityDeleteValue(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->Delete(&args[1]);
}

// Unlike ds_priority_find_min, which copies from a pointer, this passes the result itself to the
// queue, so CDS_Priority fills it while removing the entry. What an empty queue gives is thus
// decided there and not by Result_CopyOrUndefined.
void F_DsPriorityDeleteMin(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->DeleteMin(&result);
}

void F_DsPriorityFindMin(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_CopyOrUndefined(result, queue->FindMin());
}

// Pairs with ds_priority_find_max as the minimum functions pair: this one removes the entry and
// the other leaves the queue as it was.
void F_DsPriorityDeleteMax(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->DeleteMax(&result);
}

void F_DsPriorityFindMax(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_CopyOrUndefined(result, queue->FindMax());
}

void F_DsPriorityWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        Result_SetContainerText(result, queue->WriteToString());
}

void F_DsPriorityRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    // Unlike the other containers, the legacy flag is read as a bool (0.6 counts as set).
    if (CDS_Priority* queue = Ds_Container(args, DS_GetPriority))
        queue->ReadFromString(KZGetString(args, 1), argc == 3 && KZGetBool(args, 2));
}

// Each row gives the script name, the function, the argument count and the flag. Rows are
// registered in this order, which fixes the indices, so a row inserted in the middle shifts those
// after it.
const SFunctionEntry s_functions[] = {
    {"ds_priority_create", F_DsPriorityCreate, 0, true},
    {"ds_priority_destroy", F_DsPriorityDestroy, 1, true},
    {"ds_priority_clear", F_DsPriorityClear, 1, true},
    {"ds_priority_copy", F_DsPriorityCopy, 2, true},
    {"ds_priority_size", F_DsPrioritySize, 1, true},
    {"ds_priority_empty", F_DsPriorityEmpty, 1, true},
    {"ds_priority_add", F_DsPriorityAdd, 3, true},
    {"ds_priority_change_priority", F_DsPriorityChangePriority, 3, true},
    {"ds_priority_find_priority", F_DsPriorityFindPriority, 2, true},
    {"ds_priority_delete_value", F_DsPriorityDeleteValue, 2, true},
    {"ds_priority_delete_min", F_DsPriorityDeleteMin, 1, true},
    {"ds_priority_find_min", F_DsPriorityFindMin, 1, true},
    {"ds_priority_delete_max", F_DsPriorityDeleteMax, 1, true},
    {"ds_priority_find_max", F_DsPriorityFindMax, 1, true},
    {"ds_priority_write", F_DsPriorityWrite, 1, true},
    {"ds_priority_read", F_DsPriorityRead, 2, true},
};

} // namespace

// The division gives the row count, so a new row is registered without a change here. It works
// only while s_functions is an array and not a pointer.
void InitDsPriorityFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
