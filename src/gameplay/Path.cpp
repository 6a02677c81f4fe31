// Paths.
// TODO: placeholder until paths exist.

#include "gameplay/Path.h"

void INITIALIZE_Path() {}
void Path_Init() {}
void Path_Quit() {}
bool Path_Load(const uint8_t*, int, const uint8_t*) { return true; }
