// The shape property map: the record of one placed shape that frames keep, the save writes and
// the export reads. A ds_map of eleven number values, each mirroring one variable of the placed
// shape; a frame keeps its records' map ids in a ds_list. Records are made and updated through
// the built-in ds functions, as the compiled code that uses them does.
#pragma once

#include "QSLCode.h"

// One key of the record: its text, the shape variable it mirrors and that variable's value
// before anything sets it.
struct SShapeRecordKey {
    const char* key;
    int slot;
    double defaultValue;
};

// The eleven keys in record order ("ID Number" first, "Alpha" last).
constexpr int SHAPE_RECORD_KEYS = 11;
extern const SShapeRecordKey g_ShapeRecordKeys[SHAPE_RECORD_KEYS];
// The key that identifies a shape's record within a frame.
extern const char* const SHAPE_RECORD_ID_KEY;

// Makes the record of shape (an instance id): a new map holding the eleven keys, added in
// record order with the shape's current values, whose id is appended to list. The map's id.
KZRValue ShapeRecord_Make(CInstance* self, CInstance* other, const KZRValue& shape, const KZRValue& list);
// Replaces every key of record map but "ID Number" with shape's current value.
void ShapeRecord_Update(CInstance* self, CInstance* other, const KZRValue& shape, const KZRValue& map);
// The first record of list whose "ID Number" equals idNumber within the comparison tolerance;
// -1 when there is none.
KZRValue ShapeRecord_Find(CInstance* self, CInstance* other, const KZRValue& list, const KZRValue& idNumber);

// Takes the record of idNumber (the first one ShapeRecord_Find gives) out of list; nothing when
// there is none.
void ShapeRecord_Remove(CInstance* self, CInstance* other, const KZRValue& list, const KZRValue& idNumber);
// Takes every record out of list.
void ShapeRecord_RemoveAll(CInstance* self, CInstance* other, const KZRValue& list);

// One variable a rebuilt shape takes, with its value.
struct SShapeSetting {
    int slot;
    KZRValue value;
};
// Builds a shape again from a record's values: a placed shape at the centre marker plus
// (xDif, yDif), whose Create event runs first, then the settings in their order; the canvas
// keeps its next ID Number above idNumber; then its list entry (at room_width + 30, 0, which
// appends itself to the object list) with the shape's sprites and colour, linked both ways.
// The shape's id.
KZRValue ShapeRecord_Rebuild(CInstance* self, CInstance* other, const KZRValue& xDif, const KZRValue& yDif,
                             const SShapeSetting* settings, int count, const KZRValue& idNumber);
