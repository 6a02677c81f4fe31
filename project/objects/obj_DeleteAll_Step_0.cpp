// obj_DeleteAll: Step event (code 52). A click destroys every placed shape and then every list
// entry; the entries' Destroy events empty the object list and remove the handles. The frame
// being edited loses its records with them (they would bring the shapes back when it is next
// shown); the other frames and the counters stay as they are.
#include "QSLList.h"

#include "FrameActive.h"
#include "ProjectAssets.h"
#include "ShapeRecord.h"

void qsl_Object_obj_DeleteAll_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_DeleteAll_Step_0", 1);
    if (QSL_HoverPressed(self, other)) {
        trace.line = 7;
        QSL_EmptyCanvas(self, other);
        trace.line = 8;
        Frame_EachActiveList(self, other, [&](const KZRValue& records) { ShapeRecord_RemoveAll(self, other, records); });
    }
}
