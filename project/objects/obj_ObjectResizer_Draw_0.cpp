// obj_ObjectResizer: Draw event (code 32). The handle's own sprite in its state's sub-image (idle,
// hover, dragging), at the shape's position, turned with the shape, untinted.
#include "Handles.h"

void qsl_Object_obj_ObjectResizer_Draw_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Draw_0", -1);
    trace.line = 1;
    Handle_Draw(self);
}
