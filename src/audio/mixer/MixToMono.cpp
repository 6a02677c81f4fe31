// The mixing routines of devices with one output channel.
#include "audio/mixer/MixCommon.h"

AL_DEFINE_MIX_ROUTINES(Mono, 1)
