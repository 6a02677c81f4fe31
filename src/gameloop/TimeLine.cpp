// Timelines: the table of timelines.
// TODO(issue 6): placeholder; no timelines are loaded yet, so every index is absent.

#include "gameloop/TimeLine.h"

const char* TimeLine_Name(int) { return "<undefined>"; }

int TimeLine_Find(const char*) { return -1; }
