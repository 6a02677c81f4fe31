// obj_ObjectResizer: Step event (code 31). The scale handle sits on its shape, turned with it;
// a press over it starts a drag that sets the shape's scales from the pointer's offset to the
// point of the press (kept in xStart and yStart), in room axes, 0.01 per pixel from the scales
// the drag began with, kept within -1 and 1, while the pointer is on the canvas; a release
// anywhere ends the drag. Measured from the press, a press without a move changes no scale,
// wherever on the knob it lands and however the shape is turned; the limit applies only once
// the pointer has left the point of the press, so that a scale typed beyond it stays.
#include "CanvasArea.h"
#include "Handles.h"
#include "QSLCode.h"

namespace {

// The scale per pixel of the pointer's offset.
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
    if (Handle_FollowShape(self)) {
        const KZRValue shape = QSL_Self(self, slot_obj_id);
        trace.line = 4;
        QSL_Self(self, slot_rot) = QSL_Get(shape, slot_rot);
        trace.line = 5;
        QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Get(shape, slot_rot));
    }
    trace.line = 7;
    if (Handle_Grabbed(self, other, slot_resizeObject)) {
        const KZRValue shape = QSL_Self(self, slot_obj_id);
        trace.line = 14;
        QSL_Self(self, slot_initXScale) = QSL_Get(shape, slot_xScale);
        trace.line = 15;
        QSL_Self(self, slot_initYScale) = QSL_Get(shape, slot_yScale);
        trace.line = 16;
        QSL_Self(self, slot_xStart) = QSL_GetBuiltIn(self, g_VAR_mouse_x);
        trace.line = 17;
        QSL_Self(self, slot_yStart) = QSL_GetBuiltIn(self, g_VAR_mouse_y);
    }
    trace.line = 18;
    if (Handle_Dragging(self, other, slot_resizeObject)) {
        trace.line = 21;
        if (Canvas_PointerInside(self)) {
            const KZRValue shape = QSL_Self(self, slot_obj_id);
            trace.line = 22;
            const double dx = QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)) - QSL_Real(QSL_Self(self, slot_xStart));
            trace.line = 23;
            const double dy = QSL_Real(QSL_Self(self, slot_yStart)) - QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y));
            trace.line = 24;
            QSL_Set(shape, slot_xScale, KZRValue(QSL_Real(QSL_Self(self, slot_initXScale)) + dx * kScalePerPixel));
            trace.line = 25;
            QSL_Set(shape, slot_yScale, KZRValue(QSL_Real(QSL_Self(self, slot_initYScale)) + dy * kScalePerPixel));
            // NOTE: the press step runs this with no offset; limiting then would rescale a
            // scale typed beyond -1..1 by the press alone.
            if (dx != 0 || dy != 0) {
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
    }
    trace.line = 32;
    Handle_EndOnRelease(self, other, slot_resizeObject);
}
