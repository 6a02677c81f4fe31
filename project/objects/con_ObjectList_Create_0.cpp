// con_ObjectList: Create event (code 16).
#include "QSLCode.h"

// A new ds_list is empty, so the controller starts without entries; gap is set to 12 beforehand.
void qsl_Object_con_ObjectList_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Create_0", 1);
    QSL_Self(self, slot_object_list) = QSL_Call(self, other, g_FUNC_ds_list_create);
    trace.line = 2;
    QSL_Self(self, slot_gap) = KZRValue(12.0);
}
