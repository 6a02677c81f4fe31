// The game-service tests' compiled project: obj_steam's step event counts steps and runs the
// test's hook (so script calls happen inside a step), and its Steam async event records the
// async_load map with the step it came in.
#pragma once

#include "core/CodeTables.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// One recorded event: key -> "kind value" (e.g. "number 5", "string Alice", "int64 7"), and
// "@step" -> the step count when it was raised.
typedef std::map<std::string, std::string> SteamEventRecord;

extern std::function<void()> g_SteamStepHook;
// Run by the Steam async event with the async_load map id, before the map is recorded.
extern std::function<void(int)> g_SteamEventHook;
extern std::vector<SteamEventRecord> g_SteamEvents;
// Steps run so far (counted by the step event before the hook runs).
extern int g_SteamSteps;

// The project's InitLLVM: fills the record and clears the hooks, the events and the count.
void SteamProject_InitLLVM(SLLVMVars* vars);
