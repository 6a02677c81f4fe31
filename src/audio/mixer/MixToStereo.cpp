// The mixing routines of devices with two output channels.
#include "audio/mixer/MixCommon.h"

AL_DEFINE_MIX_ROUTINES(Stereo, 2)
