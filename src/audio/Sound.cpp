// Legacy sounds: the sound table.
// TODO: placeholder until audio exists; the table is empty.

#include "audio/Sound.h"

int Sound_Find(const char*) { return -1; }
