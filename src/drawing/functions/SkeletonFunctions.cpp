// TODO: not built yet; registers nothing.

#include "drawing/functions/GraphicFunctions.h"

void InitSkeletonFunctions() {}
