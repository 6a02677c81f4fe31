// obj_List_Top: Step event (code 49). A click moves the selected entry to the end of the object
// list (the front), one swap per place above it.
#include "QSLList.h"

void qsl_Object_obj_List_Top_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Top_Step_0", 1);
    if (!QSL_OrderButtonClicked(self, other))
        return;
    trace.line = 2;
    for (double i = QSL_ObjectListSize(self, other) - 1; QSL_Ge(i, 0); i -= 1) {
        trace.line = 3;
        if (!QSL_Eq(KZRValue(i), KZRValue(QSL_ObjectListSize(self, other) - 1)) && QSL_ObjectListActive(self, other, i)) {
            trace.line = 4;
            for (double j = i; QSL_Lt(j, QSL_ObjectListSize(self, other) - 1); j += 1) {
                trace.line = 5;
                QSL_ObjectListSwap(self, other, j, j + 1);
            }
            trace.line = 6;
            break;
        }
    }
}
