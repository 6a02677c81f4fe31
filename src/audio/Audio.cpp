// Audio assets: the audio asset table.
// TODO: placeholder until audio exists; the table is empty.

#include "audio/Audio.h"

int Audio_Find(const char*) { return -1; }
