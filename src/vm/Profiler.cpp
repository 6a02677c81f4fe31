// The profiler's state.
// TODO(profiler): placeholder until the profiler exists.

#include "vm/Profiler.h"

#include "containers/Buffer.h"

bool g_bProfile = false;
CProfiler g_Profiler;

void CProfiler::WriteProfileData(IBuffer* buffer)
{
    RValue zero;
    RV_SetReal(&zero, 0.0);
    buffer->Write(eBuffer_U32, &zero);
}
