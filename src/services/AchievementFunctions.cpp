// The achievement, leaderboard and challenge script functions: each reads its arguments and
// passes them to the achievement backend. The three post functions check their arguments
// first and do nothing more while no online system is present.

#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "services/AchievementCache.h"
#include "services/ArgChecks.h"

namespace {

// The checks of the post functions, then an online system: true when the post may go to the
// backend.
bool PostAllowed(RValue& result, int argc, const RValue* args)
{
    // The argument check comes first, so a call is checked even with no online system present; the
    // flag is read only once the check has passed. `result` is handed to the check alone, and the
    // post functions write nothing to it themselves.
    return Zumo_CheckArgs(result, argc, args, "sn") && g_OnlineSystemAvailable;
}

const char* Text(const RValue* args, int i) { return Arg_Text(args, i); }

} // namespace

void F_Zumo_LoginAchievements(RValue&, CInstance*, CInstance*, int, RValue*) { Achievement_Login(); }

// Goes through the wrapper and not straight to AchievementBackend().Logout(), because the wrapper
// also clears g_GameCenterAuthenticated before the backend logs out.
void F_Zumo_LogoutAchievements(RValue&, CInstance*, CInstance*, int, RValue*) { Achievement_Logout(); }

void F_Zumo_AchievementsAvailable(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // This is the flag recorded by Set_AchievementSystem, not the backend's own Available(), so
    // installing another backend does not change the answer by itself.
    Result_SetReal(result, g_OnlineSystemAvailable ? 1.0 : 0.0);
}

void F_Zumo_PostAchievement(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // This calls the backend's member, not the free function CacheAchievement that appends to the
    // post queue; a backend that wants the post queued has to call that function itself. The value
    // is narrowed to float, so 16777217 arrives as 16777216.
    if (PostAllowed(result, argc, args))
        AchievementBackend().CacheAchievement(Text(args, 0), (float)KZGetReal(args, 1));
}

void F_Zumo_IncrementAchievement(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The amount is passed on as given: no running total is kept here, so adding it up is left to
    // the receiver.
    if (PostAllowed(result, argc, args))
        AchievementBackend().IncrementAchievement(Text(args, 0), (float)KZGetReal(args, 1));
}

void F_Zumo_PostScore(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The score is read as an int32, matching the queue's score field, and never passes through
    // float, which cannot hold every whole number above 16777216.
    if (PostAllowed(result, argc, args))
        AchievementBackend().ScoreAchievement(Text(args, 0), KZGetInt32(args, 1));
}

void F_Zumo_AchievementEvent(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    rel_csol->Output("Calling F_Zumo_AchievementEvent\n");
    Result_SetReal(result, 0.0);
    // Unlike the three posts, this is not held back by g_OnlineSystemAvailable: the event reaches
    // whichever backend is installed.
    AchievementBackend().Event(Text(args, 0));
}

// Only the backend is told: queued posts, the cache file and the sender's state are left as they
// are.
void F_Zumo_AchievementReset(RValue&, CInstance*, CInstance*, int, RValue*) { AchievementBackend().Reset(); }

void F_Zumo_AchievementsShowAchievements(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AchievementBackend().ShowAchievements();
}

// The backend's third value is not supplied by the two-argument script function.
void F_Zumo_AchievementsShow(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // Read in its own statement so that it comes before the text; C++ does not fix the order in
    // which the arguments of one call are evaluated.
    const int kind = KZGetInt32(args, 0);
    AchievementBackend().Show(kind, Text(args, 1), 0);
}

void F_Zumo_AchievementsShowLeaderboards(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AchievementBackend().ShowLeaderboards();
}

void F_Zumo_AchievementsLoadFriends(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AchievementBackend().LoadFriends();
}

void F_Zumo_AchievementLoadLeaderboard(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* id = Text(args, 0);
    // Declarators in one declaration are evaluated left to right, so the arguments are read in
    // script order. Moving these reads into the call below would lose that order.
    const int a = KZGetInt32(args, 1), b = KZGetInt32(args, 2), c = KZGetInt32(args, 3);
    AchievementBackend().LoadLeaderboard(id, a, b, c);
    Result_SetReal(result, 0.0);
}

void F_Zumo_Achievement_GetPic(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    AchievementBackend().LoadPic(Text(args, 0));
}

void F_Zumo_Achievement_GetInfo(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    AchievementBackend().GetInfo(Text(args, 0));
    // The backend call returns nothing, so this 0 says nothing about whether information was
    // found.
    Result_SetReal(result, 0.0);
}

void F_Zumo_AchievementLoadProgress(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    AchievementBackend().LoadProgress();
    Result_SetReal(result, 0.0);
}

void F_Zumo_AchievementSendChallenge(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* to = Text(args, 0);
    const char* id = Text(args, 1);
    const int kind = KZGetInt32(args, 2), value = KZGetInt32(args, 3);
    // The last text can be read inside the call, since the four reads before it are already
    // complete.
    AchievementBackend().SendChallenge(to, id, kind, value, Text(args, 4));
    Result_SetReal(result, 0.0);
}

void F_Zumo_AchievementGetChallenges(RValue&, CInstance*, CInstance*, int, RValue*)
{
    AchievementBackend().GetChallenges();
}

void F_Zumo_AchievementShowChallengeNotifications(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int a = KZGetInt32(args, 0), b = KZGetInt32(args, 1), c = KZGetInt32(args, 2);
    AchievementBackend().ShowChallengeNotifications(a, b, c);
}

void F_Zumo_Achievement_IsOnline(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Passes on the backend's own status number, so it can differ from
    // F_Zumo_AchievementsAvailable: with the flag set and the default backend installed, that
    // function gives 1 and this one 0.
    Result_SetReal(result, Achievement_LoginStatus());
}

void F_Zumo_OF_StartDashboard(RValue&, CInstance*, CInstance*, int, RValue*) { AchievementBackend().OF_StartDashboard(); }

void F_Zumo_OF_AddAchievement(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* a = Text(args, 0);
    AchievementBackend().OF_AddAchievement(a, Text(args, 1));
}

// The leaderboard kind is read only when a third argument is given.
void F_Zumo_OF_AddLeaderboard(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    const char* a = Text(args, 0);
    const char* b = Text(args, 1);
    // Only the chosen branch is evaluated, so with two arguments args[2] is never touched and the
    // backend receives kind 0.
    AchievementBackend().OF_AddLeaderboard(a, b, argc >= 3 ? KZGetInt32(args, 2) : 0);
}

void F_Zumo_OF_SendChallenge(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* a = Text(args, 0);
    const char* b = Text(args, 1);
    AchievementBackend().OF_SendChallenge(a, b, Text(args, 2));
}

void F_Zumo_OF_SendInvite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    AchievementBackend().OF_SendInvite(Text(args, 0));
}

void F_Zumo_OF_SendSocial(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* a = Text(args, 0);
    const char* b = Text(args, 1);
    AchievementBackend().OF_SendSocial(a, b, Text(args, 2));
}

void F_Zumo_OF_SetURL(RValue&, CInstance*, CInstance*, int, RValue* args) { AchievementBackend().OF_SetURL(Text(args, 0)); }

void F_Zumo_OF_AcceptChallenge(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    char* text = Zumo_OF_AcceptChallenge();
    KZCreateString(&result, text);
    // The text is a memory-manager copy owned by this function, so it is released here, and only
    // after the result string has been made from it.
    MemoryManager::Free(text);
}

void F_Zumo_OF_SendChallengeResult(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The number is the first script argument and is read before the text, as in
    // F_Zumo_AchievementsShow.
    const int outcome = KZGetInt32(args, 0);
    AchievementBackend().OF_SendChallengeResult(outcome, Text(args, 1));
}
