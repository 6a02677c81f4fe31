// con_ObjectList: Step event (code 17). Lays the entries out below the controller, the last
// (frontmost) one a gap below it, and gives each entry's shape the depth of its position.
#include "QSLCode.h"

void qsl_Object_con_ObjectList_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Step_0", 1);
    for (double i = QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list))) - 1;
         QSL_Ge(i, 0); i -= 1) {
        trace.line = 2;
        const int entry = (int)QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Self(self, slot_object_list), i));
        trace.line = 3;
        QSL_SetBuiltIn(entry, g_VAR_x, QSL_GetBuiltIn(self, g_VAR_x));
        trace.line = 4;
        const double size = QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list)));
        const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y)) + (size - i) * QSL_Real(QSL_Self(self, slot_gap));
        QSL_SetBuiltIn(entry, g_VAR_y, KZRValue(y));
        trace.line = 5;
        QSL_SetBuiltIn((int)QSL_Real(QSL_Get(entry, slot_object)), g_VAR_depth, KZRValue(-i));
    }
}
