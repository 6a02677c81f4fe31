// obj_Crush_1: Draw event (code 100). The exported drawing of eight poses of 27 shapes, the pose
// chosen by floor(frame); see enemies/Crush1Shapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/Crush1Shapes.h"

KZRValue gs_ret101;

void qsl_Object_obj_Crush_1_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kCrush1Draw, gs_ret101, self, other);
}
