// obj_List_Down: Step event (code 43). A click moves the selected entry one place towards
// position 0 of the object list (the back).
#include "QSLList.h"

void qsl_Object_obj_List_Down_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Down_Step_0", 1);
    if (!QSL_OrderButtonClicked(self, other))
        return;
    trace.line = 2;
    for (double i = QSL_ObjectListSize(self, other) - 1; QSL_Ge(i, 0); i -= 1) {
        trace.line = 3;
        if (!QSL_Eq(KZRValue(i), KZRValue(0.0)) && QSL_ObjectListActive(self, other, i)) {
            trace.line = 4;
            QSL_ObjectListSwap(self, other, i, i - 1);
            trace.line = 5;
            break;
        }
    }
}
