// obj_ShapeSelector: Step event (code 5). A press on the button toggles its pair as the canvas
// controller's choice (arming or disarming placement); either way the other buttons go off and
// every chosen object-list entry is released, which deselects its shape. The button's mask is
// its fill sprite at the instance's layout scale.
#include "ProjectAssets.h"
#include "QSLCode.h"
#include "QSLEach.h"
#include "QSLList.h"

void qsl_Object_obj_ShapeSelector_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_ShapeSelector_Step_0", 1);
    const KZRValue id = QSL_GetBuiltIn(self, g_VAR_id);
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    trace.line = 2;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 3;
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
        trace.line = 4;
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            trace.line = 5;
            if (QSL_True(QSL_Self(self, slot_active))) {
                trace.line = 6;
                QSL_Self(self, slot_active) = KZRValue(0.0);
                trace.line = 7;
                QSL_Set(Asset::con_Canvas, slot_sprite_to_draw, KZRValue(QSL_NOONE));
                trace.line = 8;
                QSL_Set(Asset::con_Canvas, slot_outline_to_draw, KZRValue(QSL_NOONE));
            } else {
                trace.line = 10;
                QSL_Self(self, slot_active) = KZRValue(1.0);
                trace.line = 11;
                QSL_Set(Asset::con_Canvas, slot_sprite_to_draw, QSL_Self(self, slot_spriteIndex));
                trace.line = 12;
                QSL_Set(Asset::con_Canvas, slot_outline_to_draw, QSL_Self(self, slot_outlineIndex));
            }
            trace.line = 14;
            QSL_EachInstance(self, other, Asset::obj_ShapeSelector, [&](const KZRValue& button) {
                trace.line = 15;
                if (!QSL_Eq(button, id))
                    QSL_Set(button, slot_active, KZRValue(0.0));
            });
            trace.line = 17;
            QSL_EachInstance(self, other, Asset::obj_List_Object, [&](const KZRValue& entry) {
                trace.line = 18;
                if (QSL_True(QSL_Get(entry, slot_active)))
                    QSL_Set(entry, slot_active, KZRValue(0.0));
            });
        }
    }
    trace.line = 22;
    QSL_SetBuiltIn(self, g_VAR_mask_index, QSL_Self(self, slot_spriteIndex));
}
