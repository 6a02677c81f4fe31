// obj_Play_Frames: Step event (code 69). A left press switches playback on or off; while on,
// the button holds animating of the frames controller at 1 every step, and the press that
// switches it off clears animating once.
#include "ProjectAssets.h"
#include "QSLList.h"

void qsl_Object_obj_Play_Frames_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Play_Frames_Step_0", 1);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);

    trace.line = 2;
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);

    trace.line = 3;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        QSL_Self(self, slot_subImage) = KZRValue(1.0);
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            if (QSL_True(QSL_Self(self, slot_active))) {
                QSL_Self(self, slot_active) = KZRValue(0.0);
                QSL_Set(Asset::con_Frames, slot_animating, KZRValue(0.0));
            } else {
                QSL_Self(self, slot_active) = KZRValue(1.0);
            }
        }
    }

    trace.line = 4;
    if (QSL_True(QSL_Self(self, slot_active))) {
        QSL_Self(self, slot_subImage) = KZRValue(2.0);
        QSL_Set(Asset::con_Frames, slot_animating, KZRValue(1.0));
    }
}
