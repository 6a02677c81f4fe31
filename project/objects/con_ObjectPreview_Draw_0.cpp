// con_ObjectPreview: Draw event (code 24).
#include "QSLCode.h"

void qsl_Object_con_ObjectPreview_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectPreview_Draw_0", -1);
}
