// The shape property map: its keys with the shape variables they mirror and their defaults,
// and what is done with a record (make one from a shape, update it from the shape, find it in a
// frame's list by ID Number, take it out of the frame being edited when its shape is deleted).
// Maps and lists are never freed here, as nothing in the project frees what it made.

#include "ShapeRecord.h"

#include "CanvasIds.h"
#include "ProjectAssets.h"

const SShapeRecordKey g_ShapeRecordKeys[SHAPE_RECORD_KEYS] = {
    {"ID Number", slot_id_number, 0},
    {"Color", slot_color, QSL_WHITE},
    {"Sprite Index", slot_spriteIndex, 0},
    {"Outline Index", slot_outlineIndex, 0},
    {"X Dif", slot_xDif, 0},
    {"Y Dif", slot_yDif, 0},
    {"X Scale", slot_xScale, 0.5},
    {"Y Scale", slot_yScale, 0.5},
    {"Rotation", slot_rot, 0},
    {"Animating", slot_animate, 0},
    {"Alpha", slot_alpha, 1},
};
const char* const SHAPE_RECORD_ID_KEY = "ID Number";

KZRValue ShapeRecord_Make(CInstance* self, CInstance* other, const KZRValue& shape, const KZRValue& list)
{
    const KZRValue map = QSL_Call(self, other, g_FUNC_ds_map_create);
    for (const SShapeRecordKey& k : g_ShapeRecordKeys)
        QSL_Call(self, other, g_FUNC_ds_map_add, map, k.key, QSL_Get(shape, k.slot));
    QSL_Call(self, other, g_FUNC_ds_list_add, list, map);
    return map;
}

void ShapeRecord_Update(CInstance* self, CInstance* other, const KZRValue& shape, const KZRValue& map)
{
    // The first key, "ID Number", is what finds the record and is never rewritten.
    for (int i = 1; i < SHAPE_RECORD_KEYS; ++i) {
        const SShapeRecordKey& k = g_ShapeRecordKeys[i];
        QSL_Call(self, other, g_FUNC_ds_map_replace, map, k.key, QSL_Get(shape, k.slot));
    }
}

KZRValue ShapeRecord_Find(CInstance* self, CInstance* other, const KZRValue& list, const KZRValue& idNumber)
{
    // The list's size is read again on every pass, as the compiled loops do.
    for (int i = 0; QSL_Lt(i, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, list))); ++i) {
        const KZRValue map = QSL_Call(self, other, g_FUNC_ds_list_find_value, list, (double)i);
        if (QSL_Eq(QSL_Call(self, other, g_FUNC_ds_map_find_value, map, SHAPE_RECORD_ID_KEY), idNumber))
            return map;
    }
    return KZRValue(-1.0);
}

void ShapeRecord_Remove(CInstance* self, CInstance* other, const KZRValue& list, const KZRValue& idNumber)
{
    const KZRValue map = ShapeRecord_Find(self, other, list, idNumber);
    if (map == -1)
        return;
    QSL_Call(self, other, g_FUNC_ds_list_delete, list, QSL_Call(self, other, g_FUNC_ds_list_find_index, list, map));
}

void ShapeRecord_RemoveAll(CInstance* self, CInstance* other, const KZRValue& list)
{
    while (QSL_Gt(QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, list)), 0))
        QSL_Call(self, other, g_FUNC_ds_list_delete, list, 0.0);
}

KZRValue ShapeRecord_Rebuild(CInstance* self, CInstance* other, const KZRValue& xDif, const KZRValue& yDif,
                             const SShapeSetting* settings, int count, const KZRValue& idNumber)
{
    const KZRValue shape = QSL_Call(self, other, g_FUNC_instance_create_depth,
                                    QSL_GetBuiltIn(Asset::obj_MiddleCrossHair, g_VAR_x) + xDif,
                                    QSL_GetBuiltIn(Asset::obj_MiddleCrossHair, g_VAR_y) + yDif, 0.0,
                                    (double)Asset::obj_Canvas_Object);
    for (int k = 0; k < count; ++k)
        QSL_Set(shape, settings[k].slot, settings[k].value);
    Canvas_KeepIdClear(idNumber);
    const KZRValue entry = QSL_Call(self, other, g_FUNC_instance_create_depth,
                                    QSL_GetBuiltIn(self, g_VAR_room_width) + 30, 0.0, 0.0,
                                    (double)Asset::obj_List_Object);
    QSL_Set(entry, slot_spriteIndex, QSL_Get(shape, slot_spriteIndex));
    QSL_Set(entry, slot_outlineIndex, QSL_Get(shape, slot_outlineIndex));
    QSL_Set(entry, slot_color, QSL_Get(shape, slot_color));
    QSL_Set(entry, slot_object, shape);
    QSL_Set(shape, slot_list_id, entry);
    return shape;
}
