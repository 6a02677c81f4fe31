// obj_Buzzer: Draw event (code 94). The exported drawing of eight frames of six shapes, the frame
// chosen by floor(frame); see enemies/BuzzerShapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/BuzzerShapes.h"

KZRValue gs_ret95;

void qsl_Object_obj_Buzzer_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kBuzzerDraw, gs_ret95, self, other);
}
