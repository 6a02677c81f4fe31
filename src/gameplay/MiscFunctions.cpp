// Alarms, the game speed, the window handles and the stubs of this platform, and the
// registration of the miscellaneous family. The registration order is the call-index order
// compiled code was built against: 95 names, 74 when the workshop build leaves out the 21
// external_ names.


#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/QSLFunctions.h"
#include "gameloop/Run.h"
#include "gameplay/DateFunctions.h"
#include "gameplay/EventFunctions.h"
#include "gameplay/ExternalFunctions.h"
#include "gameplay/VariableFunctions.h"
#include "platform/WindowHandles.h"
#include "services/Steam.h"

#include <iterator>

namespace {

// Game speed types: frames per second, microseconds per frame.
constexpr int SPEED_FPS = 0;
constexpr int SPEED_MICROSECONDS = 1;
constexpr double MICROSECONDS_PER_SECOND = 1000000.0;

void F_WindowHandle(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    FREE_RValue(&result);
    RV_SetPtr(&result, GetWindow());
}

void F_WindowD3DDevice(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    FREE_RValue(&result);
    RV_SetPtr(&result, GetOglContext());
}

// This platform has no process priority, application title or clipboard access: these leave
// the result as it is.
void F_Stub(RValue&, CInstance*, CInstance*, int, RValue*) {}

void F_AlarmSet(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    if (self)
        self->SetTimer(KZGetInt32(args, 0), KZGetInt32(args, 1));
}

void F_AlarmGet(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    Result_SetReal(result, self ? self->GetTimer(KZGetInt32(args, 0)) : -1);
}

// game_set_speed(value, type): 0 clears the target rate whatever the type.
void F_GameSetSpeed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const double value = KZGetReal(args, 0);
    const int type = KZGetInt32(args, 1);
    if (!(value >= 0)) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0)
        g_GameTimer.SetFrameRate(0);
    else if (type == SPEED_MICROSECONDS)
        g_GameTimer.SetFrameRate(MICROSECONDS_PER_SECOND / value);
    else if (type == SPEED_FPS)
        g_GameTimer.SetFrameRate(value);
}

// game_get_speed(type): 0 without a target rate.
void F_GameGetSpeed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int type = KZGetInt32(args, 0);
    double speed = 0;
    if (g_GameTimer.m_frameRate > 0) {
        speed = g_GameTimer.GetFPS();
        if (type != SPEED_FPS)
            speed = MICROSECONDS_PER_SECOND / speed;
    }
    Result_SetReal(result, speed);
}

const SFunctionEntry s_windowFunctions[] = {
    {"window_handle", F_WindowHandle, 0},
    {"window_device", F_WindowD3DDevice, 0},
};

const SFunctionEntry s_programAndAlarmFunctions[] = {
    {"set_program_priority", F_Stub, 1},
    {"set_application_title", F_Stub, 1},
    {"alarm_set", F_AlarmSet, 2},
    {"alarm_get", F_AlarmGet, 1},
};

const SFunctionEntry s_clipboardFunctions[] = {
    {"clipboard_has_text", F_Stub, 0},
    {"clipboard_set_text", F_Stub, 1},
    {"clipboard_get_text", F_Stub, 0},
};

const SFunctionEntry s_speedFunctions[] = {
    {"game_set_speed", F_GameSetSpeed, 2, true},
    {"game_get_speed", F_GameGetSpeed, 2, true},
};

} // namespace

void InitMiscFunctions()
{
    AddEventFunctions();
    if (!g_SteamWorkshop)
        AddExternalFunctions();
    Family_Register(s_windowFunctions, std::size(s_windowFunctions));
    AddDebugFunctions();
    Family_Register(s_programAndAlarmFunctions, std::size(s_programAndAlarmFunctions));
    AddVariableFunctions();
    Family_Register(s_clipboardFunctions, std::size(s_clipboardFunctions));
    AddDateFunctions();
    Family_Register(s_speedFunctions, std::size(s_speedFunctions));
}
