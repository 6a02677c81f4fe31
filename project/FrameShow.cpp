// Showing a frame: the canvas and the object list rebuilt from the frame's records. The list is
// laid out (entries placed, shapes given their depths) right after the rebuild: otherwise the
// rebuilt shapes are drawn at depth 0 and their entries off the panel until the list
// controller's next step, which playback, rebuilding every step, never lets them reach.
#include "FrameShow.h"

#include "FrameActive.h"
#include "QSLList.h"
#include "QSLWith.h"
#include "ShapeRecord.h"

#include <iterator>

namespace {

// What a rebuilt shape takes from its record, in the order it takes it.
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

} // namespace

void Frame_Show(CInstance* frame, CInstance* other, SKZStackTrace& trace)
{
    CInstance* self = frame;
    trace.line = 20;
    Frame_DeactivateOthers(self, other, KZRValue((double)self->i_id));
    QSL_Self(self, slot_active) = KZRValue(1.0);

    trace.line = 21;
    QSL_EmptyCanvas(self, other);

    trace.line = 22;
    const KZRValue records = QSL_Self(self, slot_object_list);
    for (int i = 0; QSL_Lt(i, QSL_Real(QSL_Call(self, other, g_FUNC_ds_list_size, records))); ++i) {
        const KZRValue m = QSL_Call(self, other, g_FUNC_ds_list_find_value, records, (double)i);
        SShapeSetting settings[REBUILD_KEYS];
        for (int k = 0; k < REBUILD_KEYS; ++k)
            settings[k] = {s_rebuild[k].slot, QSL_Call(self, other, g_FUNC_ds_map_find_value, m, s_rebuild[k].key)};
        ShapeRecord_Rebuild(self, other, settings[X_DIF].value, settings[Y_DIF].value, settings, REBUILD_KEYS,
                            settings[ID_NUMBER].value);
    }

    trace.line = 23;
    QSL_With(self, other, KZRValue((double)Asset::con_ObjectList),
             [&](CInstance* list, CInstance* outer) { QSL_ObjectListLayout(list, outer, trace); });
}
