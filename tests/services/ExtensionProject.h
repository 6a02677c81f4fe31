// A small compiled project for the extension tests: obj_ext's create event calls extension
// functions by name, its asynchronous event (other 70) records what async_load held, and
// scr_init logs that it ran.
#pragma once

#include "core/CodeTables.h"

#include <string>

constexpr int EXT_CODE_CREATE = 0;
constexpr int EXT_CODE_ASYNC = 1;
constexpr int EXT_CODE_SCR_INIT = 2;

// The project's InitLLVM: fills the record and clears the log.
void ExtensionProject_InitLLVM(SLLVMVars* vars);
// What the project logged, joined with "; ", then cleared.
std::string ExtensionLog_Take();
