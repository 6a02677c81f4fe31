// obj_ObjectRotator: Step event (code 27). The rotation handle sits on its shape; a press over
// it starts a drag that turns the shape towards the pointer (straight above is 0 degrees) while
// the pointer is on the canvas; a release anywhere ends the drag. Without a drag it follows
// the shape's rotation as other editors change it.
#include "CanvasArea.h"
#include "QSLCode.h"

#include "containers/functions/VectorFunctions.h"
#include "gameplay/GameFunctionsInstance.h"

namespace {

// The window cursor while a drag is under way.
constexpr int kCursorDrag = -12;

} // namespace

void qsl_Object_obj_ObjectRotator_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectRotator_Step_0", -1);
    trace.line = 1;
    if (!(QSL_Self(self, slot_obj_id) == QSL_NOONE)) {
        const int shape = (int)QSL_Real(QSL_Self(self, slot_obj_id));
        trace.line = 2;
        QSL_SetBuiltIn(self, g_VAR_x, QSL_GetBuiltIn(shape, g_VAR_x));
        trace.line = 3;
        QSL_SetBuiltIn(self, g_VAR_y, QSL_GetBuiltIn(shape, g_VAR_y));
    }
    trace.line = 5;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 6;
    const double mouseX = QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x));
    const double mouseY = QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y));
    const int selfId = (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_id));
    QSL_Self(self, slot_mouseCollision) =
        QSL_Flag(KZQSL_position_meeting(self, other, (float)mouseX, (float)mouseY, selfId) != 0);
    trace.line = 7;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 8;
        QSL_Self(self, slot_subImage) = KZRValue(1.0);
        trace.line = 9;
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
        trace.line = 10;
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            trace.line = 11;
            QSL_Self(self, slot_rotateObject) = KZRValue(1.0);
        }
    }
    trace.line = 14;
    if (QSL_True(QSL_Self(self, slot_rotateObject))) {
        trace.line = 15;
        QSL_Self(self, slot_subImage) = KZRValue(2.0);
        trace.line = 16;
        QSL_Call(self, other, g_FUNC_window_set_cursor, kCursorDrag);
        trace.line = 17;
        if (Canvas_Contains(mouseX, mouseY)) {
            const KZRValue shape = QSL_Self(self, slot_obj_id);
            trace.line = 18;
            // The direction is single precision and so is the subtraction: a direction of
            // 90.5 gives 0.5, which rounds (half to even) to 0.
            const float direction =
                KZQSL_point_direction((float)QSL_Real(QSL_GetBuiltIn((int)QSL_Real(shape), g_VAR_x)),
                                      (float)QSL_Real(QSL_GetBuiltIn((int)QSL_Real(shape), g_VAR_y)),
                                      (float)mouseX, (float)mouseY) -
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
    QSL_Self(self, slot_buttonReleased) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_released, QSL_MOUSE_LEFT)));
    trace.line = 27;
    if (QSL_True(QSL_Self(self, slot_buttonReleased))) {
        trace.line = 28;
        QSL_Self(self, slot_rotateObject) = KZRValue(0.0);
    }
}
