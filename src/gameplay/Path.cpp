// Paths: the path table.
// TODO: placeholder until paths exist; the table is empty.

#include "gameplay/Path.h"

int Path_Find(const char*) { return -1; }

void INITIALIZE_Path() {}
void Path_Init() {}
void Path_Quit() {}
bool Path_Load(const uint8_t*, int, const uint8_t*) { return true; }
