// con_ObjectPreview: Create event (code 23).
#include "QSLCode.h"

void qsl_Object_con_ObjectPreview_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectPreview_Create_0", -1);
}
