// TODO: not built yet; registers nothing.

#include "drawing/functions/ResourceFunctions.h"

void InitSpriteResourceFunctions() {}
