// con_Music: Create event (code 110).
#include "QSLCode.h"

void qsl_Object_con_Music_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Music_Create_0", -1);
}
