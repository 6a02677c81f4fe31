// InitGraphicFunctions: registers the graphic family group by group. The order fixes each
// name's index in the function table.

#include "drawing/functions/GraphicFunctions.h"
#include "gameloop/QSLFunctions.h"

void InitGraphicFunctions()
{
    InitDisplayFunctions();
    InitColourFunctions();
    InitSpriteTextFunctions();
    InitCornerIdFunction();
    InitTileFunctions();
    InitSurfaceFunctions();
    InitSkeletonFunctions();
    InitDisplayAAFunctions();
}
