// con_Canvas: Step event (code 8). Keeps the pointer's look, falls back to white when no
// colour swatch is active, places one shape and its object-list entry on a left press inside
// the canvas while a shape is chosen, and closes placement once 33 shapes exist.
#include "CanvasArea.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "containers/functions/NumberFunctions.h"
#include "drawing/functions/ColourFunctions.h"
#include "gameplay/GameFunctionsInstance.h"

void qsl_Object_con_Canvas_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_con_Canvas_Step_0", -1);
    trace.line = 1;
    QSL_Call(self, other, g_FUNC_window_set_cursor, QSL_CURSOR_DEFAULT);

    trace.line = 2;
    QSL_Self(self, slot_has_color) = KZRValue(0.0);
    trace.line = 3;
    for (double i = 0; QSL_Lt(i, KZQSL_instance_number(self, other, Asset::obj_ColorSelector)); i += 1) {
        trace.line = 4;
        const KZRValue swatch = QSL_Call(self, other, g_FUNC_instance_find, Asset::obj_ColorSelector, i);
        trace.line = 5;
        if (QSL_True(QSL_Get(swatch, slot_active))) {
            trace.line = 6;
            QSL_Self(self, slot_has_color) = KZRValue(1.0);
        }
    }
    trace.line = 7;
    if (!QSL_True(QSL_Self(self, slot_has_color))) {
        trace.line = 8;
        QSL_Self(self, slot_color) = KZRValue((double)KZQSL_make_color_rgb(255, 255, 255));
    }

    trace.line = 9;
    if (QSL_True(QSL_Self(self, slot_active)) && Canvas_PointerInside(self) &&
        !(QSL_Self(self, slot_sprite_to_draw) == QSL_NOONE)) {
        trace.line = 10;
        QSL_Call(self, other, g_FUNC_window_set_cursor, QSL_CURSOR_NONE);
        trace.line = 11;
        QSL_Self(self, slot_buttonPressed) =
            QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, QSL_MOUSE_LEFT)));
        trace.line = 12;
        if (QSL_True(QSL_Self(self, slot_buttonPressed))) {
            // The shape's Create event runs inside the call; what follows overrides it.
            trace.line = 13;
            const KZRValue shape = QSL_Call(self, other, g_FUNC_instance_create_depth,
                                            QSL_GetBuiltIn(self, g_VAR_mouse_x), QSL_GetBuiltIn(self, g_VAR_mouse_y),
                                            QSL_Self(self, slot_inst_depth), Asset::obj_Canvas_Object);
            trace.line = 14;
            QSL_Set(shape, slot_color, QSL_Self(self, slot_color));
            trace.line = 15;
            QSL_Set(shape, slot_spriteIndex, QSL_Self(self, slot_sprite_to_draw));
            trace.line = 16;
            QSL_Set(shape, slot_outlineIndex, QSL_Self(self, slot_outline_to_draw));
            // Depth 0 gives ID Number 1, depth -1 ID Number 2, and so on.
            trace.line = 17;
            QSL_Self(self, slot_inst_depth) = QSL_Self(self, slot_inst_depth) - 1;
            trace.line = 18;
            QSL_Set(shape, slot_id_number, KZRValue(KZQSL_abs(QSL_Real(QSL_Self(self, slot_inst_depth)))));

            // The entry's Create event appends it to the object list.
            trace.line = 19;
            const KZRValue entry =
                QSL_Call(self, other, g_FUNC_instance_create_depth, 0.0, 0.0, 0.0, Asset::obj_List_Object);
            trace.line = 20;
            QSL_Set(entry, slot_spriteIndex, QSL_Self(self, slot_sprite_to_draw));
            trace.line = 21;
            QSL_Set(entry, slot_outlineIndex, QSL_Self(self, slot_outline_to_draw));
            trace.line = 22;
            QSL_Set(entry, slot_color, QSL_Self(self, slot_color));
            trace.line = 23;
            QSL_Set(entry, slot_object, shape);
            trace.line = 24;
            QSL_Set(shape, slot_list_id, entry);
        }
    }

    // After the placement, so a shape placed in this step already counts.
    trace.line = 25;
    if (QSL_Ge(KZQSL_instance_number(self, other, Asset::obj_Canvas_Object) - QSL_Real(QSL_Self(self, slot_max_objects)),
               0)) {
        trace.line = 26;
        QSL_Self(self, slot_active) = KZRValue(0.0);
    } else {
        trace.line = 27;
        QSL_Self(self, slot_active) = KZRValue(1.0);
    }
}
