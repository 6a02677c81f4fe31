// obj_Frame: Step event (code 64). An inactive frame shows itself on the canvas when pressed;
// the active frame copies the canvas back into its maps every step, in the object list's
// order; a frame marked by playback shows itself every step; the delete button follows.
#include "FrameShow.h"
#include "QSLList.h"
#include "ShapeRecord.h"

namespace {

// The active frame follows the canvas: for each list entry, the map with its shape's ID
// Number takes the shape's values and moves to the entry's index. Maps of shapes no longer on
// the canvas keep their values and stay behind the matched ones. The entry, its shape and the
// shape's ID Number are read once per entry: the walk over the maps changes none of them.
void CopyCanvas(CInstance* self, CInstance* other)
{
    const KZRValue maps = QSL_Self(self, slot_object_list);
    for (int i = 0; QSL_Lt(i, QSL_ObjectListSize(self, other)); ++i) {
        const KZRValue s = QSL_Get(QSL_ObjectListEntry(self, other, i), slot_object);
        const KZRValue idNumber = QSL_Get(s, slot_id_number);
        for (int j = 0; QSL_Lt(j, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, maps))); ++j) {
            const KZRValue m = QSL_Call(self, other, g_FUNC_ds_list_find_value, maps, (double)j);
            if (QSL_Eq(idNumber, QSL_Call(self, other, g_FUNC_ds_map_find_value, m, SHAPE_RECORD_ID_KEY))) {
                ShapeRecord_Update(self, other, s, m);
                QSL_Call(self, other, g_FUNC_ds_list_insert, maps, (double)i, m);
                QSL_Call(self, other, g_FUNC_ds_list_delete, maps, (double)(j + 1));
            }
        }
    }
}

} // namespace

void qsl_Object_obj_Frame_Step_0(CInstance* self, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_Frame_Step_0", 1);
    QSL_Self(self, slot_subImage) = KZRValue(0.0);

    trace.line = 2;
    if (!QSL_True(QSL_Self(self, slot_active))) {
        QSL_Self(self, slot_mouseCollision) = QSL_PointerOnSelf(self, other);
        if (QSL_True(QSL_Self(self, slot_mouseCollision))) {
            QSL_Self(self, slot_subImage) = KZRValue(1.0);
            QSL_Self(self, slot_buttonPressed) =
                QSL_Flag(QSL_True(QSL_Call(self, other, g_FUNC_mouse_check_button_pressed, (double)QSL_MOUSE_LEFT)));
            if (QSL_True(QSL_Self(self, slot_buttonPressed)))
                Frame_Show(self, other, trace);
        }
    }

    // 3. Read anew: a frame pressed above copies the canvas in the same step.
    trace.line = 3;
    if (QSL_True(QSL_Self(self, slot_active))) {
        QSL_Self(self, slot_subImage) = KZRValue(2.0);
        CopyCanvas(self, other);
    }

    trace.line = 4;
    if (QSL_True(QSL_Self(self, slot_animate)))
        Frame_Show(self, other, trace);

    trace.line = 5;
    const KZRValue button = QSL_Self(self, slot_delete_inst);
    QSL_Set(button, slot_position, QSL_Self(self, slot_frame_num));
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_x, QSL_GetBuiltIn(self, g_VAR_x) + 45);
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_y, QSL_GetBuiltIn(self, g_VAR_y) - 45);
}
