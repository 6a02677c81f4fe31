// InitResourceFunctions: registers the resource family group by group, after the data file's
// header has been read (some names depend on the new-format flag). The order fixes each name's
// index in the function table.

#include "drawing/functions/ResourceFunctions.h"
#include "gameloop/QSLFunctions.h"

void InitResourceFunctions()
{
    InitSpriteResourceFunctions();
    InitBackgroundResourceFunctions();
    InitSoundResourceFunctions();
    InitFontResourceFunctions();
    InitScriptResourceFunctions();
    InitPathResourceFunctions();
    InitTimelineResourceFunctions();
    InitObjectResourceFunctions();
    InitRoomResourceFunctions();
    InitAssetResourceFunctions();
}
