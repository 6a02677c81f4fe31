// obj_List_Object: Create event (code 19). A new entry appends itself to the object list, so
// its shape starts in front of all others, and starts unselected.
#include "QSLCode.h"

#include "ProjectAssets.h"

void qsl_Object_obj_List_Object_Create_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Create_0", 1);
    QSL_Call(self, other, g_FUNC_ds_list_add, QSL_Get(Asset::con_ObjectList, slot_object_list),
             QSL_GetBuiltIn(self, g_VAR_id));
    trace.line = 2;
    QSL_Self(self, slot_color) = KZRValue((double)QSL_WHITE);
    trace.line = 3;
    QSL_Self(self, slot_spriteIndex) = KZRValue(0.0);
    trace.line = 4;
    QSL_Self(self, slot_outlineIndex) = KZRValue(0.0);
    trace.line = 5;
    QSL_Self(self, slot_active) = KZRValue(0.0);
    trace.line = 6;
    QSL_Self(self, slot_mouseCollision) = KZRValue(0.0);
    trace.line = 7;
    QSL_Self(self, slot_buttonPressed) = KZRValue(0.0);
}
