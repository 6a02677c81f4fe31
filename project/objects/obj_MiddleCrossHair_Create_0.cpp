// obj_MiddleCrossHair: Create event (code 3). The centre marker sits behind the shapes; its
// position, from the room's layout, is the origin of every shape's offsets.
#include "QSLCode.h"

void qsl_Object_obj_MiddleCrossHair_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_MiddleCrossHair_Create_0", -1);
    trace.line = 1;
    QSL_SetBuiltIn(self, g_VAR_depth, KZRValue(100.0));
}
