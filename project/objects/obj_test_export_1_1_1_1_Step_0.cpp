// obj_test_export_1_1_1_1: Step event (code 102).
#include "QSLCode.h"

void qsl_Object_obj_test_export_1_1_1_1_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_1_Step_0", -1);
}
