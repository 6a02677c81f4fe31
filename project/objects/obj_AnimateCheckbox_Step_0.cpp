// obj_AnimateCheckbox: Step event (code 77). The box copies the selected shape's animate flag
// (found through the object list's entries; the last selected one in list order wins); a press
// on it while a shape is selected flips the flag and writes it to every selected shape. With no
// shape selected it shows unticked and ignores presses.
#include "QSLCode.h"
#include "QSLList.h"

namespace {

// The shape of the entry at position i of the object list.
KZRValue EntryShape(CInstance* self, CInstance* other, double i)
{
    return QSL_Get(QSL_ObjectListEntry(self, other, i), slot_object);
}

} // namespace

void qsl_Object_obj_AnimateCheckbox_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_AnimateCheckbox_Step_0", -1);
    trace.line = 1;
    QSL_Self(self, slot_has_active_object) = KZRValue(0.0);
    trace.line = 2;
    for (double i = 0; QSL_Lt(i, QSL_ObjectListSize(self, other)); i += 1) {
        trace.line = 3;
        const KZRValue shape = EntryShape(self, other, i);
        trace.line = 4;
        if (QSL_True(QSL_Get(shape, slot_selected))) {
            trace.line = 5;
            QSL_Self(self, slot_active) = QSL_Get(shape, slot_animate);
            trace.line = 6;
            QSL_Self(self, slot_has_active_object) = KZRValue(1.0);
        }
    }
    trace.line = 9;
    if (QSL_True(QSL_Self(self, slot_has_active_object))) {
        trace.line = 10;
        QSL_Self(self, slot_subImage) = KZRValue(0.0);
        trace.line = 11;
        QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
        trace.line = 12;
        if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
            trace.line = 13;
            QSL_Self(self, slot_buttonPressed) =
                QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
            trace.line = 14;
            if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
                trace.line = 15;
                QSL_Self(self, slot_active) = QSL_Flag(!QSL_True(QSL_Self(self, slot_active)));
                trace.line = 16;
                for (double i = 0; QSL_Lt(i, QSL_ObjectListSize(self, other)); i += 1) {
                    trace.line = 17;
                    const KZRValue shape = EntryShape(self, other, i);
                    trace.line = 18;
                    if (QSL_True(QSL_Get(shape, slot_selected))) {
                        trace.line = 19;
                        QSL_Set(shape, slot_animate, QSL_Self(self, slot_active));
                    }
                }
            }
        }
    } else {
        trace.line = 25;
        QSL_Self(self, slot_active) = KZRValue(0.0);
        trace.line = 26;
        QSL_Self(self, slot_subImage) = KZRValue(0.0);
    }
    trace.line = 28;
    if (QSL_True(QSL_Self(self, slot_active))) {
        trace.line = 29;
        QSL_Self(self, slot_subImage) = KZRValue(1.0);
    }
}
