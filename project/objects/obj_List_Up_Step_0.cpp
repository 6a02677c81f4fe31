// obj_List_Up: Step event (code 40). A click moves the selected entry one place towards the end
// of the object list (the front). The walk runs from the end down, so it never meets the entry
// it has just moved.
#include "QSLList.h"

void qsl_Object_obj_List_Up_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Up_Step_0", 1);
    if (!QSL_OrderButtonClicked(self, other))
        return;
    trace.line = 2;
    for (double i = QSL_ObjectListSize(self, other) - 1; QSL_Ge(i, 0); i -= 1) {
        trace.line = 3;
        if (!QSL_Eq(KZRValue(i), KZRValue(QSL_ObjectListSize(self, other) - 1)) && QSL_ObjectListActive(self, other, i)) {
            trace.line = 4;
            QSL_ObjectListSwap(self, other, i, i + 1);
        }
    }
}
