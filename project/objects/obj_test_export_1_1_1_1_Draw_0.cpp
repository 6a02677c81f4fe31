// obj_test_export_1_1_1_1: Draw event (code 103). The exported drawing of five frames of twenty
// shapes, the frame chosen by floor(frame); see enemies/TestExportShapes.h.
#include "EnemyDraw.h"
#include "QSLCode.h"
#include "enemies/TestExportShapes.h"

KZRValue gs_ret104;

void qsl_Object_obj_test_export_1_1_1_1_Draw_0(CInstance* self, CInstance* other)
{
    EnemyDraw_Run(kTestExportDraw, gs_ret104, self, other);
}
