// obj_List_Object: Step event (code 21). A press on the entry selects its shape (or, on the
// selected entry, deselects it); the selection is the only one: every other entry and every
// shape button goes off, and the swatches of the shape's colour light. Selecting a shape ends
// the edit of every numeric field, whose text was typed for the shape selected before. The
// entry's active flag then drives its shape's selected flag every step.
#include "QSLList.h"

#include "ProjectAssets.h"
#include "QSLEach.h"

#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_obj_List_Object_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_List_Object_Step_0", 1);
    QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
    trace.line = 2;
    if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
        trace.line = 3;
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
        trace.line = 4;
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            trace.line = 5;
            if (QSL_True(QSL_Self(self, slot_active))) {
                trace.line = 6;
                QSL_Self(self, slot_active) = KZRValue(0.0);
                trace.line = 7;
                if (KZQSL_instance_exists(self, other, Asset::con_ObjectPreview)) {
                    trace.line = 8;
                    QSL_Set(Asset::con_ObjectPreview, slot_preview_id, KZRValue((double)QSL_NOONE));
                }
                trace.line = 9;
                QSL_Set(Asset::obj_AnimateCheckbox, slot_active, KZRValue(0.0));
            } else {
                trace.line = 10;
                QSL_Self(self, slot_active) = KZRValue(1.0);
                trace.line = 11;
                QSL_Set(Asset::con_Canvas, slot_sprite_to_draw, KZRValue((double)QSL_NOONE));
                trace.line = 12;
                QSL_Set(Asset::con_Canvas, slot_outline_to_draw, KZRValue((double)QSL_NOONE));
                trace.line = 13;
                QSL_EachInstance(self, other, Asset::obj_ColorSelector, [&](const KZRValue& swatch) {
                    trace.line = 15;
                    if (QSL_Eq(QSL_Get(swatch, slot_color), QSL_Get(QSL_Self(self, slot_object), slot_color))) {
                        trace.line = 16;
                        QSL_Set(swatch, slot_active, KZRValue(1.0));
                        trace.line = 17;
                        QSL_Set(Asset::con_Canvas, slot_color, QSL_Self(self, slot_color));
                    } else {
                        trace.line = 18;
                        QSL_Set(swatch, slot_active, KZRValue(0.0));
                    }
                });
                QSL_EachInstance(self, other, Asset::obj_textbox,
                                 [&](const KZRValue& field) { QSL_Set(field, slot_selected, KZRValue(0.0)); });
            }
            trace.line = 19;
            QSL_EachInstance(self, other, Asset::obj_List_Object, [&](const KZRValue& entry) {
                trace.line = 21;
                if (!QSL_Eq(entry, QSL_GetBuiltIn(self, g_VAR_id))) {
                    trace.line = 22;
                    QSL_Set(entry, slot_active, KZRValue(0.0));
                }
            });
            trace.line = 23;
            QSL_EachInstance(self, other, Asset::obj_ShapeSelector, [&](const KZRValue& button) {
                trace.line = 24;
                QSL_Set(button, slot_active, KZRValue(0.0));
            });
        }
    }
    trace.line = 25;
    QSL_Set(QSL_Self(self, slot_object), slot_selected, QSL_Flag(QSL_True(QSL_Self(self, slot_active))));
    trace.line = 26;
    QSL_Self(self, slot_color) = QSL_Get(QSL_Self(self, slot_object), slot_color);
}
