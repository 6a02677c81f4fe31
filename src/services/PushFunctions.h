// Push notifications and the Windows 8 names. This platform serves neither: the push queue
// exists but nothing fills or dispatches it, and every Windows 8 name answers 0.
// InitPushFunctions and InitMetroFunctions are declared with the other families in
// gameloop/QSLFunctions.h.
#pragma once

#include <cstdint>

// The push service's event codes (this platform defines none).
enum ePushEventType : int32_t {};

// One queued push event: the list runs from the newest to the oldest.
struct SPushNotificationEvent {
    SPushNotificationEvent(bool flag, ePushEventType type, const char* text);
    ~SPushNotificationEvent();
    SPushNotificationEvent(const SPushNotificationEvent&) = delete;
    SPushNotificationEvent& operator=(const SPushNotificationEvent&) = delete;

    SPushNotificationEvent* m_pNext = nullptr;
    int32_t m_flag;
    ePushEventType m_type;
    char* m_pText; // own copy
};

// The newest queued event (null: none).
extern SPushNotificationEvent* g_pPushHead;

// Creates the queue's lock, once; later calls do nothing. Safe from any thread.
void Push_InitQueue();
// Queues an event with a copy of text at the head of the list, creating the queue if needed.
void Push_SendEvent(bool flag, ePushEventType type, const char* text);
// The async pass's delivery of queued events: none on this platform (the queue is left as it is).
void Push_DispatchEvents();
