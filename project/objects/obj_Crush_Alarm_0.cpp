// obj_Crush: Alarm 0 event (code 86). Ends the hold at frame 5: the animation goes on from
// frame 6.
#include "EnemyStep.h"

void qsl_Object_obj_Crush_Alarm_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Crush_Alarm_0", 1);
    Enemy_SetNumber(QSL_Self(self, slot_stall), 0);
    trace.line = 3;
    Enemy_SetNumber(QSL_Self(self, slot_frame), 6);
}
