// obj_Export: Create event (code 33).
#include "QSLCode.h"

// Starts output_string empty, since the Step event fills it only on a click, and subImage at 0.
void qsl_Object_obj_Export_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Export_Create_0", -1);
    (void)other;
    trace.line = 1;
    QSL_Self(self, slot_output_string) = "";
    trace.line = 2;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
}
