// Push notifications: a small event queue under its own lock, and the local-notification
// script functions, which on this platform answer without doing anything. No push event
// (asynchronous sub-event 71) is ever raised here.

#include "services/PushFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Mutex.h"
#include "gameloop/QSLFunctions.h"

#include <mutex>

SPushNotificationEvent* g_pPushHead = nullptr;

namespace {

Mutex* g_pPushMutex = nullptr;
std::once_flag s_queueOnce;

void F_Push_LocalNotification(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, 0.0);
    dbg_csol->Output("Push notification functionality not supported on this platform\n");
}

// The first, next and cancel queries: no notification exists here.
void F_Push_NoNotification(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, -1.0); }

const SFunctionEntry s_functions[] = {
    {"push_local_notification", F_Push_LocalNotification, 4},
    {"push_get_first_local_notification", F_Push_NoNotification, 1},
    {"push_get_next_local_notification", F_Push_NoNotification, 1},
    {"push_cancel_local_notification", F_Push_NoNotification, 1},
};

} // namespace

SPushNotificationEvent::SPushNotificationEvent(bool flag, ePushEventType type, const char* text)
    : m_flag(flag), m_type(type), m_pText(KZStrDup(text))
{
}

SPushNotificationEvent::~SPushNotificationEvent() { MemoryManager::Free(m_pText); }

void Push_InitQueue()
{
    std::call_once(s_queueOnce, [] { g_pPushMutex = new Mutex("PushQMutex"); });
}

void Push_SendEvent(bool flag, ePushEventType type, const char* text)
{
    auto* event = new SPushNotificationEvent(flag, type, text);
    dbg_csol->Output("Queue PushEvent: type=%d\n", (int)type);
    Push_InitQueue();
    g_pPushMutex->Lock();
    event->m_pNext = g_pPushHead;
    g_pPushHead = event;
    g_pPushMutex->Unlock();
}

void Push_DispatchEvents() {}

void InitPushFunctions()
{
    init_csol->Output("InitPushFunctions...");
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
}
