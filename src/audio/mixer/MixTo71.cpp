// The mixing routines of devices with eight output channels (7.1).
#include "audio/mixer/MixCommon.h"

AL_DEFINE_MIX_ROUTINES(71, 8)
