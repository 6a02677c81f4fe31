// obj_ObjectResizer: Destroy event (code 30). The shape forgets its scale handle, so
// that it makes a new one the next time it is selected.
#include "Handles.h"

void qsl_Object_obj_ObjectResizer_Destroy_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Destroy_0", -1);
    trace.line = 1;
    Handle_Forget(self, other, slot_resizer);
}
