// obj_test_export_1_1_1_1: Draw event (code 103).
#include "QSLCode.h"

void qsl_Object_obj_test_export_1_1_1_1_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_1_Draw_0", -1);
}
