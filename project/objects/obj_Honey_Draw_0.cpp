// obj_Honey: Draw event (code 91). The exported drawing of three frames of 18 shapes, the frame
// chosen by floor(frame); see enemies/HoneyShapes.h (obj_test_export_1_1_1 draws the same).
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/HoneyShapes.h"

KZRValue gs_ret92;

void qsl_Object_obj_Honey_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kHoneyDraw, gs_ret92, self, other);
}
