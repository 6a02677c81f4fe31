// Callback registration and the call-result handlers' life: a handler runs once for the call it
// waits for, ignoring results of other calls, and is deleted afterwards unless it waits again.

#include "services/steam/SteamCallbacks.h"

namespace {

// Head of a doubly linked list, newest first. The constructor links and the destructor unlinks, so
// a handler is listed even before it waits for a call.
CSteamCallResultBase* s_waiting = nullptr;

} // namespace

void Steam_RegisterCallback(CCallbackBase* callback, int number)
{
    if (g_SteamAPI.RegisterCallback)
        g_SteamAPI.RegisterCallback(callback, number);
}

void Steam_UnregisterCallback(CCallbackBase* callback)
{
    if (g_SteamAPI.UnregisterCallback)
        g_SteamAPI.UnregisterCallback(callback);
}

void Steam_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    if (g_SteamAPI.RegisterCallResult)
        g_SteamAPI.RegisterCallResult(callback, call);
}

void Steam_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call)
{
    if (g_SteamAPI.UnregisterCallResult)
        g_SteamAPI.UnregisterCallResult(callback, call);
}

CSteamCallResultBase::CSteamCallResultBase()
{
    m_pNext = s_waiting;
    if (s_waiting)
        s_waiting->m_pPrev = this;
    s_waiting = this;
}

CSteamCallResultBase::~CSteamCallResultBase()
{
    // Nonzero when a handler is deleted mid-wait, as in DeleteAll; after a finished call Run has
    // already cleared it.
    if (m_call)
        Steam_UnregisterCallResult(this, m_call);
    (m_pPrev ? m_pPrev->m_pNext : s_waiting) = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
}

void CSteamCallResultBase::Await(CSteamCallResultBase* handler, SteamAPICall_t call)
{
    if (!handler->Wait(call))
        delete handler;
}

bool CSteamCallResultBase::Wait(SteamAPICall_t call)
{
    if (!call)
        return false;
    m_call = call;
    Steam_RegisterCallResult(this, call);
    return true;
}

void CSteamCallResultBase::Run(void* param, bool ioFailure, SteamAPICall_t call)
{
    if (!m_call || call != m_call)
        return;
    // Unregistering and clearing come before Finish, so that a Wait made inside Finish keeps its
    // new call. A nonzero m_call afterwards therefore means a retry, and the handler lives on.
    Steam_UnregisterCallResult(this, m_call);
    m_call = 0;
    Finish(param, ioFailure);
    if (!m_call)
        delete this;
}

void CSteamCallResultBase::DeleteAll()
{
    // Each delete moves s_waiting to the next handler through the destructor, which is what ends
    // the loop.
    while (s_waiting)
        delete s_waiting;
}
