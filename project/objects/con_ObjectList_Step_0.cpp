// con_ObjectList: Step event (code 17). Lays the entries out below the controller, the last
// (frontmost) one a gap below it, and gives each entry's shape the depth of its position.
#include "QSLList.h"

void qsl_Object_con_ObjectList_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_ObjectList_Step_0", 1);
    QSL_ObjectListLayout(self, other, trace);
}
