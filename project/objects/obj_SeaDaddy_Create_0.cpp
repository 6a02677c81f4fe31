// obj_SeaDaddy: Create event (code 95).
#include "QSLCode.h"

void qsl_Object_obj_SeaDaddy_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_SeaDaddy_Create_0", -1);
}
