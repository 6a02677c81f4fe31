// A small compiled project for the room and frame tests: every event handler logs what ran
// ("obj_a create 100001"), instance and room creation codes log too, a script logs the current
// object and its self ("script 3 self 0"), another answers its first argument, and a test may
// hook in behaviour (set an alarm, ask for a room, create an instance) for any event.
#pragma once

#include "core/CodeTables.h"

#include <functional>
#include <string>
#include <vector>

class CInstance;

// Code indices of the project's table, as the test data files name them.
constexpr int ROOMS_CODE_EVENT = 0;
constexpr int ROOMS_CODE_INSTANCE_CC = 1;
constexpr int ROOMS_CODE_ROOM_CC = 2;
constexpr int ROOMS_CODE_SCRIPT = 3;
// A script that answers its first argument (undefined without one).
constexpr int ROOMS_CODE_SCRIPT_FIRST = 4;

// What ran, in order.
extern std::vector<std::string> g_RoomsLog;
// Called after an event is logged, with self and the event; empty by default. The room
// creation code calls it too, with its self and the type ROOMS_HOOK_ROOM_CC.
extern std::function<void(CInstance* self, int type, int sub)> g_RoomsHook;
constexpr int ROOMS_HOOK_ROOM_CC = -1;
// When set, every log line is also printed on standard output (for child processes).
extern bool g_RoomsEcho;

// The project's InitLLVM: fills the record and clears the log.
void RoomsProject_InitLLVM(SLLVMVars* vars);
// The log joined with "; ", then cleared.
std::string RoomsLog_Take();
