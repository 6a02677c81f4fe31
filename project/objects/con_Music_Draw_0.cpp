// con_Music: Draw event (code 112).
#include "QSLCode.h"

void qsl_Object_con_Music_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Music_Draw_0", -1);
}
