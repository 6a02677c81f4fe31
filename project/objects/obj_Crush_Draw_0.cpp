// obj_Crush: Draw event (code 88). The exported drawing of eight frames of 29 shapes, the frame
// chosen by floor(frame); see enemies/CrushShapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/CrushShapes.h"

KZRValue gs_ret89;

void qsl_Object_obj_Crush_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kCrushDraw, gs_ret89, self, other);
}
