// obj_DeleteAll: Create event (code 51).
#include "QSLCode.h"

// Gives the new instance its one starting value, a subImage of 0.
void qsl_Object_obj_DeleteAll_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Create_0", 1);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
}
