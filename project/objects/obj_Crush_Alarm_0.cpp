// obj_Crush: Alarm 0 event (code 86).
#include "QSLCode.h"

void qsl_Object_obj_Crush_Alarm_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Alarm_0", -1);
}
