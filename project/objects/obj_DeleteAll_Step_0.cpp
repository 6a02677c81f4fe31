// obj_DeleteAll: Step event (code 52). A click destroys every placed shape and then every list
// entry; the entries' Destroy events empty the object list and remove the handles. Frames and
// counters stay as they are.
#include "QSLList.h"

#include "ProjectAssets.h"

void qsl_Object_obj_DeleteAll_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Step_0", 1);
    if (QSL_HoverPressed(self, other)) {
        trace.line = 7;
        QSL_DestroyEvery(self, other, Asset::obj_Canvas_Object);
        trace.line = 8;
        QSL_DestroyEvery(self, other, Asset::obj_List_Object);
    }
}
