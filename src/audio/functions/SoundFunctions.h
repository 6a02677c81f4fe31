// The legacy sound script functions, the audio-CD functions and "MCI_command", and the two
// entry points through which compiled code plays and stops a legacy sound.
#pragma once

#include <cstdint>

// As "sound_play" and "sound_stop" with the sound index already an integer.
void KZQSL_sound_play(int32_t index);
void KZQSL_sound_stop(int32_t index);
