// obj_test_export_1_1_1_1: Create event (code 101).
#include "QSLCode.h"

void qsl_Object_obj_test_export_1_1_1_1_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_test_export_1_1_1_1_Create_0", -1);
}
