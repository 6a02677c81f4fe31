// object_30: Step event (code 83). Moves 2 pixels to the left.
#include "QSLCode.h"

void qsl_Object_object_30_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_object_30_Step_0", 1);
    KZRValue x = QSL_GetBuiltIn(self, g_VAR_x);
    const KZRValue step(2.0);
    x -= step;
    QSL_SetBuiltIn(self, g_VAR_x, x);
}
