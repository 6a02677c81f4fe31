// obj_ObjectResizer: Step event (code 31). The scale handle sits on its shape, turned with it;
// a press over it starts a drag that sets the shape's scales from the pointer's offset to the
// point 52 px right of and 52 px above the shape (fixed in room axes), 0.01 per pixel from the
// scales the drag began with, kept within -1 and 1, while the pointer is on the canvas; a
// release anywhere ends the drag.
#include "CanvasArea.h"
#include "QSLCode.h"

#include "gameplay/GameFunctionsInstance.h"

namespace {

// The window cursor while a drag is under way.
constexpr int kCursorDrag = -12;
// The drag's reference point, right of and above the shape, and the scale per pixel.
constexpr double kReferenceOffset = 52;
constexpr double kScalePerPixel = 0.01;

// Brings a scale of the shape back to the limit it passes: above hi becomes hi, below lo lo.
void ClampAbove(const KZRValue& shape, int slot, double hi)
{
    if (QSL_Gt(QSL_Real(QSL_Get(shape, slot)), hi))
        QSL_Set(shape, slot, KZRValue(hi));
}
void ClampBelow(const KZRValue& shape, int slot, double lo)
{
    if (QSL_Lt(QSL_Real(QSL_Get(shape, slot)), lo))
        QSL_Set(shape, slot, KZRValue(lo));
}

} // namespace

void qsl_Object_obj_ObjectResizer_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ObjectResizer_Step_0", -1);
    trace.line = 1;
    if (!(QSL_Self(self, slot_obj_id) == QSL_NOONE)) {
        const int shape = (int)QSL_Real(QSL_Self(self, slot_obj_id));
        trace.line = 2;
        QSL_SetBuiltIn(self, g_VAR_x, QSL_GetBuiltIn(shape, g_VAR_x));
        trace.line = 3;
        QSL_SetBuiltIn(self, g_VAR_y, QSL_GetBuiltIn(shape, g_VAR_y));
        trace.line = 4;
        QSL_Self(self, slot_rot) = QSL_Get(shape, slot_rot);
        trace.line = 5;
        QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Get(shape, slot_rot));
    }
    trace.line = 7;
    QSL_Self(self, slot_subImage) = KZRValue(0.0);
    trace.line = 8;
    const double mouseX = QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x));
    const double mouseY = QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y));
    const int selfId = (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_id));
    QSL_Self(self, slot_mouseCollision) =
        QSL_Flag(KZQSL_position_meeting(self, other, (float)mouseX, (float)mouseY, selfId) != 0);
    trace.line = 9;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 10;
        QSL_Self(self, slot_subImage) = KZRValue(1.0);
        trace.line = 11;
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
        trace.line = 12;
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            const KZRValue shape = QSL_Self(self, slot_obj_id);
            trace.line = 13;
            QSL_Self(self, slot_resizeObject) = KZRValue(1.0);
            trace.line = 14;
            QSL_Self(self, slot_initXScale) = QSL_Get(shape, slot_xScale);
            trace.line = 15;
            QSL_Self(self, slot_initYScale) = QSL_Get(shape, slot_yScale);
        }
    }
    trace.line = 18;
    if (QSL_True(QSL_Self(self, slot_resizeObject))) {
        trace.line = 19;
        QSL_Self(self, slot_subImage) = KZRValue(2.0);
        trace.line = 20;
        QSL_Call(self, other, g_FUNC_window_set_cursor, kCursorDrag);
        trace.line = 21;
        if (Canvas_Contains(mouseX, mouseY)) {
            const KZRValue shape = QSL_Self(self, slot_obj_id);
            const double x = QSL_Real(QSL_GetBuiltIn(self, g_VAR_x));
            const double y = QSL_Real(QSL_GetBuiltIn(self, g_VAR_y));
            trace.line = 22;
            const double dx = mouseX - (x + kReferenceOffset);
            trace.line = 23;
            const double dy = (y - kReferenceOffset) - mouseY;
            trace.line = 24;
            QSL_Set(shape, slot_xScale, KZRValue(QSL_Real(QSL_Self(self, slot_initXScale)) + dx * kScalePerPixel));
            trace.line = 25;
            QSL_Set(shape, slot_yScale, KZRValue(QSL_Real(QSL_Self(self, slot_initYScale)) + dy * kScalePerPixel));
            trace.line = 26;
            ClampAbove(shape, slot_xScale, 1);
            trace.line = 27;
            ClampAbove(shape, slot_yScale, 1);
            trace.line = 28;
            ClampBelow(shape, slot_xScale, -1);
            trace.line = 29;
            ClampBelow(shape, slot_yScale, -1);
        }
    }
    trace.line = 32;
    QSL_Self(self, slot_buttonReleased) =
        QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_released, QSL_MOUSE_LEFT)));
    trace.line = 33;
    if (QSL_True(QSL_Self(self, slot_buttonReleased))) {
        trace.line = 34;
        QSL_Self(self, slot_resizeObject) = KZRValue(0.0);
    }
}
