// obj_ObjectRotator: Step event (code 27). The rotation handle sits on its shape; a press over
// it starts a drag that turns the shape towards the pointer (straight above is 0 degrees) while
// the pointer is on the canvas; a release anywhere ends the drag. Without a drag it follows
// the shape's rotation as other editors change it.
#include "CanvasArea.h"
#include "Handles.h"
#include "QSLCode.h"

#include "containers/functions/VectorFunctions.h"

void qsl_Object_obj_ObjectRotator_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Step_0", -1);
    trace.line = 1;
    Handle_FollowShape(self);
    trace.line = 5;
    Handle_Grabbed(self, other, slot_rotateObject);
    trace.line = 14;
    if (Handle_Dragging(self, other, slot_rotateObject)) {
        trace.line = 17;
        if (Canvas_PointerInside(self)) {
            const KZRValue shape = QSL_Self(self, slot_obj_id);
            trace.line = 18;
            // The direction is single precision and so is the subtraction: a direction of
            // 90.5 gives 0.5, which rounds (half to even) to 0.
            const float direction =
                KZQSL_point_direction((float)QSL_Real(QSL_GetBuiltIn((int)QSL_Real(shape), g_VAR_x)),
                                      (float)QSL_Real(QSL_GetBuiltIn((int)QSL_Real(shape), g_VAR_y)),
                                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)),
                                      (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y))) -
                90.0f;
            QSL_Self(self, slot_rot) = QSL_Call(self, other, g_FUNC_round, (double)direction);
            trace.line = 19;
            QSL_Set(shape, slot_rot, QSL_Self(self, slot_rot));
            trace.line = 20;
            QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Self(self, slot_rot));
        }
    } else {
        trace.line = 23;
        QSL_Self(self, slot_rot) = QSL_Get(QSL_Self(self, slot_obj_id), slot_rot);
        trace.line = 24;
        QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Self(self, slot_rot));
    }
    trace.line = 26;
    Handle_EndOnRelease(self, other, slot_rotateObject);
}
