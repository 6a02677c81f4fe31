// The user, friends, overlay and language script functions, and the helpers every steam_
// function shares. The page of steam_activate_overlay is the only argument read before the
// started test; every other argument is read only when the layer runs.

#include "services/steam/SteamFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "services/Steam.h"
#include "services/steam/SteamServices.h"

// Wraps the Steam services as script functions: a wrapper asks Steam_IsInitialised, calls one
// service function and stores the answer in the script's result, or a fallback when the layer is
// not running. Where the fallback is -1 a script can tell "not running" from a plain 0; where it
// is 0 or an empty text it cannot. The handle and text helpers carry values that the plain real
// setter does not suit, namely 64-bit ids and strings that may be null.
typedef RValue& R;
typedef CInstance* I;

int64_t GetSteamHandle(const RValue* args, int i) { return KZGetInt64(args, i); }

// The int64 is written over the old contents, so a reference the result still holds is released
// first; otherwise it would leak.
void SetSteamHandle(RValue& result, int64_t value)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    RV_SetInt64(&result, value);
}

// A null text becomes an empty one, so callers can use the pointer without a test.
const char* GetSteamText(const RValue* args, int i)
{
    const char* text = KZGetString(args, i);
    return text ? text : "";
}

void SetSteamText(RValue& result, const char* text) { KZCreateString(&result, text ? text : ""); }

void F_Steam_Initialised(R result, I, I, int, RValue*) { Result_SetReal(result, Steam_IsInitialised() ? 1 : 0); }

void F_Steam_IsLoggedOn(R result, I, I, int, RValue*)
{
    // Reads as three cases: -1 when the layer is not running, then 1 when logged on and 0 when
    // not.
    Result_SetReal(result, !Steam_IsInitialised() ? -1 : Steam_User_IsLoggedOn() ? 1 : 0);
}

void F_Steam_GetSteamID(R result, I, I, int, RValue*)
{
    // Stored as an int64 because a user's Steam id lies above 2^53, where a double would round it
    // to a neighbouring id.
    SetSteamHandle(result, Steam_IsInitialised() ? (int64_t)Steam_User_GetSteamID() : -1);
}

void F_Steam_GetUserAccountId(R result, I, I, int, RValue*)
{
    // Both branches are doubles. With an unsigned 32-bit branch the conditional operator would
    // turn the -1 into 4294967295.
    Result_SetReal(result, Steam_IsInitialised() ? (double)Steam_User_GetAccountID() : -1.0);
}

void F_Steam_GetAppId(R result, I, I, int, RValue*)
{
    Result_SetReal(result, Steam_IsInitialised() ? (double)Steam_Utils_GetAppId() : -1.0);
}

void F_Steam_GetPersonalName(R result, I, I, int, RValue*)
{
    SetSteamText(result, Steam_IsInitialised() ? Steam_Friends_GetPersonaName() : "");
}

void F_Steam_GetUserPersonaName(R result, I, I, int, RValue* args)
{
    // The script receives a number from this call, not the name itself.
    Result_SetReal(result, Steam_IsInitialised() ? Steam_Friends_GetUserPersonaName((uint64_t)GetSteamHandle(args, 0))
                                                 : 0);
}

void F_SteamCurrentGameLanguage(R result, I, I, int, RValue*)
{
    SetSteamText(result, Steam_IsInitialised() ? Steam_Apps_CurrentGameLanguage() : "");
}

void F_SteamAvailableGameLanguages(R result, I, I, int, RValue*)
{
    SetSteamText(result, Steam_IsInitialised() ? Steam_Apps_AvailableGameLanguages() : "");
}

void F_Steam_ActivateOverlay(R result, I, I, int, RValue* args)
{
    const int32_t page = KZGetInt32(args, 0);
    Result_SetReal(result, Steam_IsInitialised() ? Steam_Friends_ActivateGameOverlay(page) : -1);
}

void F_Steam_OverlayEnabled(R result, I, I, int, RValue*)
{
    Result_SetReal(result, !Steam_IsInitialised() ? -1 : Steam_Utils_IsOverlayEnabled() ? 1 : 0);
}

void F_Steam_OverlayActive(R result, I, I, int, RValue*)
{
    Result_SetReal(result, !Steam_IsInitialised() ? -1 : Steam_Friends_IsOverlayActive() ? 1 : 0);
}

void F_Steam_ActivateOverlayBrowser(R result, I, I, int, RValue* args)
{
    Result_SetReal(result, Steam_IsInitialised() ? Steam_Friends_ActivateOverlayBrowser(KZGetString(args, 0)) : 0);
}

void F_Steam_ActivateOverlayUser(R result, I, I, int, RValue* args)
{
    // Returning here leaves both arguments unread while the layer is not running.
    if (!Steam_IsInitialised()) {
        Result_SetReal(result, 0);
        return;
    }
    const char* dialog = KZGetString(args, 0);
    Result_SetReal(result, Steam_Friends_ActivateOverlayUser(dialog, (uint64_t)GetSteamHandle(args, 1)));
}

void F_Steam_ActivateOverlayStore(R result, I, I, int, RValue* args)
{
    Result_SetReal(result, Steam_IsInitialised() ? Steam_Friends_ActivateOverlayStore((uint32_t)KZGetInt32(args, 0)) : 0);
}
