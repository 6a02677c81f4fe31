// obj_Frame: Step event (code 64). An inactive frame shows itself on the canvas when pressed;
// the active frame copies the canvas back into its maps every step, in the object list's
// order; a frame marked by playback shows itself every step; the delete button follows.
#include "FrameActive.h"
#include "QSLList.h"
#include "ShapeRecord.h"

#include <iterator>

namespace {

// What a rebuilt shape takes from its map, in the order it takes it.
const struct {
    const char* key;
    int slot;
} s_rebuild[] = {
    {"Color", slot_color},    {"Sprite Index", slot_spriteIndex}, {"Outline Index", slot_outlineIndex},
    {"X Dif", slot_xDif},     {"Y Dif", slot_yDif},               {"X Scale", slot_xScale},
    {"Y Scale", slot_yScale}, {"Rotation", slot_rot},             {"Animating", slot_animate},
    {"ID Number", slot_id_number}, {"Alpha", slot_alpha},
};
constexpr int REBUILD_KEYS = (int)std::size(s_rebuild);
constexpr int X_DIF = 3, Y_DIF = 4, ID_NUMBER = 9;

// Shows this frame on the canvas: it becomes the only active frame, every shape and list
// entry is destroyed, and one shape with its entry is made again from each map, in map order.
void Show(CInstance* self, CInstance* other, SKZStackTrace& trace)
{
    trace.line = 20;
    Frame_DeactivateOthers(self, other, KZRValue((double)self->i_id));
    QSL_Self(self, slot_active) = KZRValue(1.0);

    trace.line = 21;
    QSL_DestroyEvery(self, other, Asset::obj_Canvas_Object);
    QSL_DestroyEvery(self, other, Asset::obj_List_Object);

    trace.line = 22;
    for (int i = 0; QSL_Lt(i, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, QSL_Self(self, slot_object_list))));
         ++i) {
        const KZRValue m = QSL_Call(self, other, g_FUNC_ds_list_find_value, QSL_Self(self, slot_object_list), (double)i);
        SShapeSetting settings[REBUILD_KEYS];
        for (int k = 0; k < REBUILD_KEYS; ++k)
            settings[k] = {s_rebuild[k].slot, QSL_Call(self, other, g_FUNC_ds_map_find_value, m, s_rebuild[k].key)};
        ShapeRecord_Rebuild(self, other, settings[X_DIF].value, settings[Y_DIF].value, settings, REBUILD_KEYS,
                            settings[ID_NUMBER].value);
    }
}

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
                Show(self, other, trace);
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
        Show(self, other, trace);

    trace.line = 5;
    const KZRValue button = QSL_Self(self, slot_delete_inst);
    QSL_Set(button, slot_position, QSL_Self(self, slot_frame_num));
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_x, QSL_GetBuiltIn(self, g_VAR_x) + 45);
    QSL_SetBuiltIn((int)QSL_Real(button), g_VAR_y, QSL_GetBuiltIn(self, g_VAR_y) - 45);
}
