// The header chunk.
// TODO(issue 7): placeholder until the header reader exists.

#include "gameloop/Header.h"

int g_wadVersion = 0;
