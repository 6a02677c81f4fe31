// TODO: not built yet; registers nothing.

#include "drawing/functions/ResourceFunctions.h"

void InitBackgroundResourceFunctions() {}
void InitSoundResourceFunctions() {}
