// The engine's callback and call-result objects over the library's callback base: a callback
// forwards a raised record to a member of its owner; a call-result handler waits for the
// result of one asynchronous call and runs its OnResult once. Handlers are made with new and
// delete themselves after OnResult unless they issued a new call (a retry); those still
// waiting when the layer shuts down are deleted then.
#pragma once

#include "services/steam/SteamLib.h"

// Registration through the library's entry points (nothing while it lacks them).
void Steam_RegisterCallback(CCallbackBase* callback, int number);
void Steam_UnregisterCallback(CCallbackBase* callback);
void Steam_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
void Steam_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

// A callback for records of type Payload, registered from construction to destruction.
template <class Owner, class Payload>
class CSteamCallback final : public CCallbackBase {
public:
    typedef void (Owner::*Handler)(Payload* record);
    CSteamCallback(Owner* owner, Handler handler) : m_owner(owner), m_handler(handler)
    {
        Steam_RegisterCallback(this, Payload::k_iCallback);
    }
    ~CSteamCallback() { Steam_UnregisterCallback(this); }
    CSteamCallback(const CSteamCallback&) = delete;
    CSteamCallback& operator=(const CSteamCallback&) = delete;

    void Run(void* param) override { (m_owner->*m_handler)((Payload*)param); }
    void Run(void* param, bool, SteamAPICall_t) override { Run(param); }
    int GetCallbackSizeBytes() override { return (int)sizeof(Payload); }

private:
    Owner* m_owner;
    Handler m_handler;
};

// The shared part of the call-result handlers: the call waited for, and the list of handlers
// still waiting (for the shutdown).
class CSteamCallResultBase : public CCallbackBase {
public:
    CSteamCallResultBase();
    virtual ~CSteamCallResultBase();
    CSteamCallResultBase(const CSteamCallResultBase&) = delete;
    CSteamCallResultBase& operator=(const CSteamCallResultBase&) = delete;

    // Hands a new handler the call to wait for; a call handle of 0 means no call was made: the
    // handler is deleted at once and no result follows.
    static void Await(CSteamCallResultBase* handler, SteamAPICall_t call);
    // Waits for the result of call (again, for a retry); false, registering nothing, for 0.
    bool Wait(SteamAPICall_t call);
    // Deletes every handler still waiting.
    static void DeleteAll();

protected:
    // The call is over: a retry may Wait again, else the handler is deleted after Finish.
    virtual void Finish(void* param, bool ioFailure) = 0;

    void Run(void* param) override { Run(param, false, m_call); }
    void Run(void* param, bool ioFailure, SteamAPICall_t call) override;

private:
    SteamAPICall_t m_call = 0;
    CSteamCallResultBase* m_pNext = nullptr;
    CSteamCallResultBase* m_pPrev = nullptr;
};

// A handler for the result record Payload.
template <class Payload>
class CSteamCallResult : public CSteamCallResultBase {
protected:
    // The result; ioFailure when the library could not have it (the record is then unset).
    virtual void OnResult(Payload* result, bool ioFailure) = 0;
    int GetCallbackSizeBytes() override { return (int)sizeof(Payload); }

private:
    void Finish(void* param, bool ioFailure) override { OnResult((Payload*)param, ioFailure); }
};
