// obj_test_export_1_1_1: Draw event (code 38). obj_Honey's drawing under its own name and floor
// result; see enemies/HoneyShapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/HoneyShapes.h"

KZRValue gs_ret39;

void qsl_Object_obj_test_export_1_1_1_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kTestExportHalfDraw, gs_ret39, self, other);
}
