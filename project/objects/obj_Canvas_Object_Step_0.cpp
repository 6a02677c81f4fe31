// obj_Canvas_Object: Step event (code 14). Advances the animation; while selected, drags with
// the pointer (grabbed on its mask, moved only inside the canvas), deletes itself, its list
// entry and its record in the frame being edited on Delete or Backspace, and keeps one rotation
// and one scale handle; while not selected, removes its handles. Then keeps its offsets from the
// centre marker current, adds its record to the frame being edited in its first step, and
// rounds its rotation.
#include "CanvasArea.h"
#include "FrameActive.h"
#include "ProjectAssets.h"
#include "QSLCode.h"
#include "QSLEach.h"
#include "QSLWith.h"
#include "ShapeRecord.h"

#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_obj_Canvas_Object_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Canvas_Object_Step_0", -1);
    trace.line = 1;
    QSL_SetBuiltIn(self, g_VAR_mask_index, KZRValue((double)Asset::spr_shape_mask));

    // subImage keeps its fraction; drawing truncates it.
    trace.line = 2;
    if (QSL_True(QSL_Self(self, slot_animate))) {
        trace.line = 3;
        QSL_Self(self, slot_subImage) = QSL_Self(self, slot_subImage) + QSL_Self(self, slot_animationSpeed);
        trace.line = 4;
        if (KZCompareVal(QSL_Self(self, slot_subImage),
                         QSL_Call(self, other, g_FUNC_sprite_get_number, QSL_Self(self, slot_spriteIndex)),
                         g_QSLMathEpsilon) >= 0) {
            trace.line = 5;
            QSL_Self(self, slot_subImage) = KZRValue(0.0);
        }
    }

    trace.line = 6;
    if (QSL_True(QSL_Self(self, slot_selected))) {
        // The grab area is mask 42 at image scale 1 turned by image_angle, whatever the shape's
        // own scale.
        trace.line = 7;
        QSL_Self(self, slot_mouseCollision) = QSL_Flag(KZQSL_position_meeting(
            self, other, (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_x)),
            (float)QSL_Real(QSL_GetBuiltIn(self, g_VAR_mouse_y)), (int)QSL_Real(QSL_GetBuiltIn(self, g_VAR_id))) != 0);
        trace.line = 8;
        if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
            trace.line = 9;
            QSL_Self(self, slot_buttonPressed) =
                QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
            trace.line = 10;
            if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
                trace.line = 11;
                QSL_Self(self, slot_moveObject) = KZRValue(1.0);
            }
        }
        // No grab offset: the origin jumps to the pointer, and stays put while the pointer is
        // off the canvas.
        trace.line = 12;
        if (QSL_True(QSL_Self(self, slot_moveObject))) {
            trace.line = 13;
            QSL_Call(self, other, g_FUNC_window_set_cursor, QSL_CURSOR_NONE);
            trace.line = 14;
            if (Canvas_PointerInside(self)) {
                trace.line = 15;
                QSL_SetBuiltIn(self, g_VAR_x, QSL_GetBuiltIn(self, g_VAR_mouse_x));
                trace.line = 16;
                QSL_SetBuiltIn(self, g_VAR_y, QSL_GetBuiltIn(self, g_VAR_mouse_y));
            }
        }
        trace.line = 17;
        QSL_Self(self, slot_buttonReleased) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_released, QSL_MOUSE_LEFT)));
        trace.line = 18;
        if (QSL_True(QSL_Self(self, slot_buttonReleased))) {
            trace.line = 19;
            QSL_Self(self, slot_moveObject) = KZRValue(0.0);
        }
        trace.line = 20;
        if (KZQSL_instance_exists(self, other, Asset::con_ObjectPreview)) {
            trace.line = 21;
            QSL_Set(Asset::con_ObjectPreview, slot_preview_id, QSL_GetBuiltIn(self, g_VAR_id));
        }

        trace.line = 22;
        const bool deletePressed = QSL_True(QSL_Call(self, other, g_FUNC_keyboard_check_pressed, QSL_KEY_DELETE));
        const bool backspacePressed =
            !deletePressed && QSL_True(QSL_Call(self, other, g_FUNC_keyboard_check_pressed, QSL_KEY_BACKSPACE));
        QSL_Self(self, slot_deleteButton) = QSL_Flag(deletePressed || backspacePressed);
        // While a numeric field has the focus both keys edit its text: no shape is deleted.
        if (QSL_True(QSL_Self(self, slot_deleteButton))) {
            QSL_EachInstance(self, other, Asset::obj_textbox, [&](const KZRValue& field) {
                if (QSL_True(QSL_Get(field, slot_selected)))
                    QSL_Self(self, slot_deleteButton) = KZRValue(0.0);
            });
        }
        // The shape's record leaves the frame being edited, which would otherwise bring the
        // shape back when it is next shown. The entry's Destroy event removes the handles and
        // sets rotator and resizer to 0, so the rest of this step, which still runs, makes no
        // new ones.
        trace.line = 23;
        if (QSL_True(QSL_Self(self, slot_deleteButton))) {
            Frame_EachActiveList(self, other, [&](const KZRValue& records) {
                ShapeRecord_Remove(self, other, records, QSL_Self(self, slot_id_number));
            });
            trace.line = 24;
            QSL_WithDestroy(self, other, QSL_Self(self, slot_list_id));
            trace.line = 25;
            KZQSL_instance_destroy(self, other, 0, nullptr);
        }

        trace.line = 26;
        if (QSL_Self(self, slot_rotator) == QSL_NOONE) {
            trace.line = 27;
            QSL_Self(self, slot_rotator) =
                QSL_Call(self, other, g_FUNC_instance_create_depth, QSL_GetBuiltIn(self, g_VAR_x),
                         QSL_GetBuiltIn(self, g_VAR_y), -1000.0, Asset::obj_ObjectRotator);
            trace.line = 28;
            QSL_Set(QSL_Self(self, slot_rotator), slot_obj_id, QSL_GetBuiltIn(self, g_VAR_id));
            trace.line = 29;
            QSL_Set(QSL_Self(self, slot_rotator), slot_rot, QSL_Self(self, slot_rot));
        }
        trace.line = 30;
        if (QSL_Self(self, slot_resizer) == QSL_NOONE) {
            trace.line = 31;
            QSL_Self(self, slot_resizer) =
                QSL_Call(self, other, g_FUNC_instance_create_depth, QSL_GetBuiltIn(self, g_VAR_x),
                         QSL_GetBuiltIn(self, g_VAR_y), -1000.0, Asset::obj_ObjectResizer);
            trace.line = 32;
            QSL_Set(QSL_Self(self, slot_resizer), slot_obj_id, QSL_GetBuiltIn(self, g_VAR_id));
        }
        // The mask turns with the shape.
        trace.line = 33;
        QSL_SetBuiltIn(self, g_VAR_image_angle, QSL_Self(self, slot_rot));
    } else {
        trace.line = 34;
        if (KZQSL_instance_exists(self, other, (int)QSL_Real(QSL_Self(self, slot_rotator)))) {
            trace.line = 35;
            QSL_WithDestroy(self, other, QSL_Self(self, slot_rotator));
            trace.line = 36;
            QSL_Self(self, slot_rotator) = KZRValue((double)QSL_NOONE);
        }
        trace.line = 37;
        if (KZQSL_instance_exists(self, other, (int)QSL_Real(QSL_Self(self, slot_resizer)))) {
            trace.line = 38;
            QSL_WithDestroy(self, other, QSL_Self(self, slot_resizer));
            trace.line = 39;
            QSL_Self(self, slot_resizer) = KZRValue((double)QSL_NOONE);
        }
    }

    trace.line = 40;
    QSL_Self(self, slot_xDif) = QSL_GetBuiltIn(self, g_VAR_x) - QSL_GetBuiltIn(Asset::obj_MiddleCrossHair, g_VAR_x);
    trace.line = 41;
    QSL_Self(self, slot_yDif) = QSL_GetBuiltIn(self, g_VAR_y) - QSL_GetBuiltIn(Asset::obj_MiddleCrossHair, g_VAR_y);

    // Only in the shape's first step: its record goes to every frame being edited that does
    // not hold one with its ID Number yet.
    trace.line = 42;
    if (!QSL_True(QSL_Self(self, slot_frame_inst_created))) {
        trace.line = 43;
        Frame_EachActiveList(self, other, [&](const KZRValue& list) {
            trace.line = 45;
            if (!(ShapeRecord_Find(self, other, list, QSL_Self(self, slot_id_number)) == -1)) {
                trace.line = 46;
                QSL_Self(self, slot_create) = KZRValue(0.0);
            }
            trace.line = 47;
            if (QSL_True(QSL_Self(self, slot_create))) {
                trace.line = 48;
                ShapeRecord_Make(self, other, QSL_GetBuiltIn(self, g_VAR_id), list);
            }
        });
        trace.line = 49;
        QSL_Self(self, slot_frame_inst_created) = KZRValue(1.0);
    }

    // The nearest whole number, halves to even.
    trace.line = 50;
    QSL_Self(self, slot_rot) = QSL_Call(self, other, g_FUNC_round, QSL_Self(self, slot_rot));
}
