// The profiler's state.
// TODO(issue 13): placeholder until the profiler exists.

#include "vm/Profiler.h"

bool g_bProfile = false;
CProfiler g_Profiler;
