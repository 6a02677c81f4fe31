// The profiler's state.
// TODO(profiler): placeholder until the profiler exists.

#include "vm/Profiler.h"

bool g_bProfile = false;
CProfiler g_Profiler;
