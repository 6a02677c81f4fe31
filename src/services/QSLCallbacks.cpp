// The script callback queue. Posting holds the callback lock for the whole record, so a record
// is always whole in the queue. The drain takes one record at a time under the lock and runs
// its script without it: a poster never waits on a script, and a callback posted while another
// runs (by that script or by another thread) still runs in the same drain.

#include "services/QSLCallbacks.h"

#include "containers/DsHelpers.h"
#include "containers/DsQueue.h"
#include "containers/DsTables.h"
#include "core/Errors.h"
#include "core/Mutex.h"
#include "core/Script.h"

#include <mutex>

int g_QSLCallbackQueue = -1;

namespace {

Mutex* g_pWZPCallbackMutex = nullptr;
std::once_flag s_lockOnce;

Mutex* CallbackLock()
{
    std::call_once(s_lockOnce, [] { g_pWZPCallbackMutex = new Mutex("comsqslcallbacks"); });
    return g_pWZPCallbackMutex;
}

class CallbackLockHolder {
public:
    CallbackLockHolder() { CallbackLock()->Lock(); }
    ~CallbackLockHolder() { g_pWZPCallbackMutex->Unlock(); }
    CallbackLockHolder(const CallbackLockHolder&) = delete;
    CallbackLockHolder& operator=(const CallbackLockHolder&) = delete;
};

// An argument as it is queued (a new value the caller releases). Strings get a new holder of
// their own, so no reference count is shared with the posting thread.
void QueuedValue(const RValue& arg, RValue* out)
{
    RV_Clear(out);
    switch (RV_Kind(&arg)) {
    case KIND_STRING:
        if (arg.pRefString) {
            KZSetString(out, arg.pRefString->m_thing);
            return;
        }
        break;
    case KIND_INT32:
        RV_SetReal(out, arg.v32);
        return;
    case KIND_INT64:
        RV_SetReal(out, (double)arg.v64);
        return;
    default:
        break;
    }
    RV_SetReal(out, arg.val);
}

// The queue (under the data-structure lock), made when there is none yet or a script
// destroyed it; null when no id can be had.
CDS_Queue* PostQueue()
{
    CDS_Queue* queue = g_QSLCallbackQueue >= 0 ? DS_GetQueue(g_QSLCallbackQueue) : nullptr;
    if (!queue) {
        g_QSLCallbackQueue = DsQueueCreate();
        queue = DS_GetQueue(g_QSLCallbackQueue);
    }
    return queue;
}

// One callback taken off the queue.
struct SCallbackRecord {
    int script = -1;
    DynamicArrayOfRValue args{0, nullptr};
};

// Takes the next whole record; heads that are no script index (a text, a negative number) are
// dropped on the way. False when there is none: the queue is empty, destroyed or short of the
// values its count promises (what is left of such a record is dropped).
bool TakeRecord(SCallbackRecord* record)
{
    CallbackLockHolder lock;
    DS_AutoMutex ds;
    CDS_Queue* queue = g_QSLCallbackQueue >= 0 ? DS_GetQueue(g_QSLCallbackQueue) : nullptr;
    if (!queue)
        return false;
    while (const RValue* head = queue->Dequeue()) {
        if (RV_Kind(head) != KIND_NUMBER || !(head->val >= 0))
            continue;
        const int script = KZDoubleToInt32(head->val);
        const RValue* count = queue->Dequeue();
        const double n = count && RV_Kind(count) == KIND_NUMBER ? count->val : -1.0;
        if (!(n >= 0 && n <= queue->Size())) {
            queue->Clear();
            return false;
        }
        const int argc = (int)n;
        record->script = script;
        record->args.length = argc;
        record->args.items = argc ? (RValue*)KZAlloc(sizeof(RValue) * (size_t)argc) : nullptr;
        for (int i = 0; i < argc; ++i)
            COPY_RValue(&record->args.items[i], queue->Dequeue());
        return true;
    }
    return false;
}

// Runs the record's script with errors held back, then shows an error it raised as a
// recoverable one.
void RunRecord(SCallbackRecord& record)
{
    const bool suppressed = g_fSuppressErrors;
    g_fSuppressErrors = true;
    Code_Error_Occured = false;
    RValue result;
    RV_Clear(&result);
    Script_Perform(record.script, nullptr, nullptr, record.args.length, &result, &record.args);
    FREE_RValue(&result);
    g_fSuppressErrors = suppressed;
    // A missing script leaves its arguments unconsumed.
    for (int i = 0; i < record.args.length; ++i)
        FREE_RValue(&record.args.items[i]);
    KZFree(record.args.items);
    if (Code_Error_Occured) {
        Code_Error_Occured = false;
        Error_Show_Action(Code_Error_String && Code_Error_String->m_thing ? Code_Error_String->m_thing : "", false);
    }
}

} // namespace

void QSLCallback(int script, int argc, const RValue* args)
{
    if (argc < 0 || !args)
        argc = 0;
    CallbackLockHolder lock;
    DS_AutoMutex ds;
    CDS_Queue* queue = PostQueue();
    if (!queue)
        return;
    RValue v;
    RV_SetReal(&v, script);
    queue->Enqueue(&v);
    RV_SetReal(&v, argc);
    queue->Enqueue(&v);
    for (int i = 0; i < argc; ++i) {
        QueuedValue(args[i], &v);
        queue->Enqueue(&v);
        FREE_RValue(&v);
    }
}

void ProcessQSLCallbacks()
{
    SCallbackRecord record;
    while (TakeRecord(&record)) {
        RunRecord(record);
        record = SCallbackRecord();
    }
}
