// TODO: not built yet; registers nothing.

#include "drawing/functions/ResourceFunctions.h"

void InitScriptResourceFunctions() {}
void InitTimelineResourceFunctions() {}
void InitObjectResourceFunctions() {}
