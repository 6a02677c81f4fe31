// con_Music: Step event (code 111).
#include "QSLCode.h"

void qsl_Object_con_Music_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Music_Step_0", -1);
}
