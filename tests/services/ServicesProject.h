// A small compiled project for the platform-service tests: obj_export's create event takes the
// export's platform branch (os_type against os_windows) and reads os_get_config, its step
// event records os_is_paused, and three scripts serve the callback queue.
#pragma once

#include "core/CodeTables.h"
#include "core/RValue.h"

#include <functional>
#include <string>
#include <vector>

// Code indices of the project's table, as the test data file names them.
constexpr int SERVICES_CODE_CREATE = 0;
constexpr int SERVICES_CODE_STEP = 1;
constexpr int SERVICES_CODE_SCR_FAIL = 2;    // raises a script error
constexpr int SERVICES_CODE_SCR_LOG = 3;     // logs its arguments
constexpr int SERVICES_CODE_SCR_HOOK = 4;    // logs, then calls g_ServicesScriptHook

// What ran, in order.
extern std::vector<std::string> g_ServicesLog;
// Called by scr_hook; empty by default.
extern std::function<void()> g_ServicesScriptHook;

// The project's InitLLVM: fills the record and clears the log and the hook.
void ServicesProject_InitLLVM(SLLVMVars* vars);
// The log joined with "; ", then cleared.
std::string ServicesLog_Take();
