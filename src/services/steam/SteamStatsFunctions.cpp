// The achievement, statistics and leaderboard script functions: -1 without a started layer,
// except the two resets, which never set a result.

#include "services/steam/SteamFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "services/Steam.h"
#include "services/steam/SteamUserStats.h"

// Turns script arguments into Steam_UserStats_ calls: each function reads its arguments, calls the
// matching operation and lets Steam_Number put the returned number in result. The reading sits in
// a lambda handed to Steam_Number, so no argument is touched unless Steam_Number runs it. The four
// score uploads share Upload and differ just in its two flags. The two resets bypass Steam_Number
// and test Steam_IsInitialised themselves. No state is kept here.
typedef RValue& R;
typedef CInstance* I;

namespace {

// The position of force depends on the buffer: name is argument 0 and score argument 1; with a
// buffer the buffer id is 2 and force 3, without one force moves down to 2. A variant without a
// buffer passes -1 as the buffer id.
void Upload(RValue& result, const RValue* args, bool withBuffer, bool withForce)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        const int32_t score = KZGetInt32(args, 1);
        const int32_t buffer = withBuffer ? KZGetInt32(args, 2) : -1;
        // The && stops before KZGetBool when withForce is false, so the variants without force do
        // not read an argument the script need not have passed.
        const bool force = withForce && KZGetBool(args, withBuffer ? 3 : 2);
        return Steam_UserStats_UploadScore(name, score, buffer, force);
    });
}

} // namespace

void F_Steam_StatsReady(R result, I, I, int, RValue*) { Steam_Number(result, [] { return Steam_UserStats_StatsReady() ? 1 : 0; }); }

void F_Steam_SetAchievement(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_SetAchievement(KZGetString(args, 0)); });
}

void F_Steam_GetAchievement(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_GetAchievement(KZGetString(args, 0)); });
}

void F_Steam_ClearAchievement(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_ClearAchievement(KZGetString(args, 0)); });
}

void F_Steam_SetStatInt(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        // Reading the name into a local fixes the order, argument 0 before argument 1; C++ leaves
        // the order of reads inside one argument list open.
        const char* name = KZGetString(args, 0);
        return Steam_UserStats_SetStatInt(name, KZGetInt32(args, 1));
    });
}

void F_Steam_SetStatFloat(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        // The script value is read as a double and narrowed to float here, so 0.1 goes on as about
        // 0.100000001.
        return Steam_UserStats_SetStatFloat(name, (float)KZGetReal(args, 1));
    });
}

void F_Steam_SetStatAvgRate(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        const double count = KZGetReal(args, 1);
        // Only count is narrowed to float; argument 2 goes on with the full precision KZGetReal
        // gives.
        return Steam_UserStats_SetStatAvgRate(name, (float)count, KZGetReal(args, 2));
    });
}

void F_Steam_GetStatInt(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_GetStatInt(KZGetString(args, 0)); });
}

void F_Steam_GetStatFloat(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_GetStatFloat(KZGetString(args, 0)); });
}

void F_Steam_GetStatAvgRate(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_GetStatAvgRate(KZGetString(args, 0)); });
}

void F_Steam_ResetAllStats(R, I, I, int, RValue*)
{
    if (Steam_IsInitialised())
        Steam_UserStats_ResetAllStats();
}

void F_Steam_ResetAllStatsAchievements(R, I, I, int, RValue*)
{
    if (Steam_IsInitialised())
        Steam_UserStats_ResetAllStatsAndAchievements();
}

void F_Steam_CreateLeaderboard(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        const int32_t sort = KZGetInt32(args, 1);
        return Steam_UserStats_CreateLeaderboard(name, sort, KZGetInt32(args, 2));
    });
}

void F_Steam_UploadScore(R result, I, I, int, RValue* args) { Upload(result, args, false, false); }

void F_Steam_UploadScoreExt(R result, I, I, int, RValue* args) { Upload(result, args, false, true); }

void F_Steam_UploadScoreBuffer(R result, I, I, int, RValue* args) { Upload(result, args, true, false); }

void F_Steam_UploadScoreBufferExt(R result, I, I, int, RValue* args) { Upload(result, args, true, true); }

void F_Steam_DownloadScores(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        const int32_t start = KZGetInt32(args, 1);
        return Steam_UserStats_DownloadScores(name, start, KZGetInt32(args, 2));
    });
}

void F_Steam_DownloadScoresUserRange(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] {
        const char* name = KZGetString(args, 0);
        // Both bounds are read as signed numbers, so a negative start reaches the operation
        // unchanged.
        const int32_t start = KZGetInt32(args, 1);
        return Steam_UserStats_DownloadScoresAroundUser(name, start, KZGetInt32(args, 2));
    });
}

void F_Steam_DownloadFriendsScores(R result, I, I, int, RValue* args)
{
    Steam_Number(result, [&] { return Steam_UserStats_DownloadFriendsScores(KZGetString(args, 0)); });
}
