// Timelines: the table of timelines.
// TODO(issue 6): placeholder; no timelines are loaded yet, so every index is absent.

#include "gameloop/TimeLine.h"

const char* TimeLine_Name(int) { return "<undefined>"; }

void TimeLine_Init() {}

void TimeLine_Quit() {}

bool TimeLine_Load(const uint8_t*, int, const uint8_t*) { return true; }

bool TimeLine_Prepare() { return true; }

int TimeLine_Find(const char*) { return -1; }
