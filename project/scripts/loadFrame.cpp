// Script loadFrame (code 0): loads a saved frame at start. Argument 0 names the index file
// (relative to working_directory), argument 1 the number of the frame slot to fill. Each shape
// named by the index is built on the canvas with its list entry, in saved order; the frame is
// made from them as the slot would make it, left inactive, and the canvas is emptied again, so
// the loaded shapes live only in the frame until it is shown.
//
// NOTE: a saved file is outside input. An index the secure reader refuses loads no frame; a
// shape file that is refused, missing or without its eleven number values, and a position no
// key of the index names, build no shape; no slot with the number makes no frame. Each writes
// one debug line naming the file, and no file is deleted or rewritten. An index naming more
// positions than the canvas holds shapes is read up to that many.
#include "ProjectAssets.h"
#include "QSLEach.h"
#include "QSLList.h"
#include "SaveArea.h"
#include "ShapeRecord.h"

#include "gameplay/EventFunctions.h"

#include <vector>

namespace {

// The values a shape file gives, in the order they are read, with the shape variable each sets.
struct SLoadedKey {
    const char* key;
    int slot;
};
constexpr int LOADED_KEYS = 11;
constexpr SLoadedKey kLoadedKeys[LOADED_KEYS] = {
    {"Color", slot_color},   {"Sprite Index", slot_spriteIndex}, {"Outline Index", slot_outlineIndex},
    {"X Dif", slot_xDif},    {"Y Dif", slot_yDif},               {"X Scale", slot_xScale},
    {"Y Scale", slot_yScale}, {"Rotation", slot_rot},            {"Alpha", slot_alpha},
    {"Animating", slot_animate}, {"ID Number", slot_id_number},
};
// The order in which the loader sets them on the new shape (ID Number last).
constexpr int kSetOrder[LOADED_KEYS] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10};
constexpr int X_DIF = 3, Y_DIF = 4, ID_NUMBER = 10;

// The shapes the canvas holds (con_Canvas's max_objects): an index is not read past them.
constexpr int CANVAS_SHAPES = 33;

bool IsText(const RValue& v) { return (v.kind & KIND_MASK) == KIND_STRING; }

// The position a key of the index names: the whole number before its first underscore, written
// as string() writes one (1_8 names 1, never 11_19); -1 for a key that names none.
int PositionOf(const KZRValue& key)
{
    const char* text = IsText(key) ? RV_Text(&key) : nullptr;
    if (!text || (text[0] == '0' && text[1] != '_'))
        return -1;
    int n = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9' && n <= CANVAS_SHAPES; ++p)
        n = n * 10 + (*p - '0');
    return p > text && *p == '_' ? n : -1;
}
bool IsNumber(const RValue& v)
{
    const uint32_t kind = v.kind & KIND_MASK;
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// One debug line: the file's name and what became of it.
void Report(const KZRValue& file, const char* what)
{
    KZStrBuilder line;
    line << "loadFrame: \"" << file << "\" " << what;
    KZRValue text;
    KZCreateString(&text, line.m_pText);
    KZQSL_show_debug_message(text);
}

// Reads the shape file into values; false (after its debug line) when the file is refused or
// missing or lacks one of the number values.
bool ReadShape(CInstance* self, CInstance* other, const KZRValue& file, KZRValue (&values)[LOADED_KEYS])
{
    if (!IsText(file)) {
        Report(file, "is no file name: its shape is left out");
        return false;
    }
    const KZRValue map = QSL_Call(self, other, g_FUNC_ds_map_secure_load, SaveArea_Path(self, file));
    if (map == -1) {
        Report(file, "was refused or is missing: its shape is left out");
        return false;
    }
    for (int k = 0; k < LOADED_KEYS; ++k) {
        values[k] = QSL_Call(self, other, g_FUNC_ds_map_find_value, map, kLoadedKeys[k].key);
        if (!IsNumber(values[k])) {
            Report(file, "lacks a number value: its shape is left out");
            return false;
        }
    }
    return true;
}

// A shape from the loaded values at the cross-hair's position plus its offsets, set in the
// loader's order, and its list entry, which appends itself to the object list.
void BuildShape(CInstance* self, CInstance* other, const KZRValue (&values)[LOADED_KEYS])
{
    SShapeSetting settings[LOADED_KEYS];
    int n = 0;
    for (int k : kSetOrder)
        settings[n++] = {kLoadedKeys[k].slot, values[k]};
    ShapeRecord_Rebuild(self, other, values[X_DIF], values[Y_DIF], settings, LOADED_KEYS, values[ID_NUMBER]);
}

} // namespace

KZRValue& qsl_Script_loadFrame(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_loadFrame", -1);
    const KZRValue name = argc > 0 && args[0] ? *args[0] : KZRValue();
    const KZRValue number = argc > 1 && args[1] ? *args[1] : KZRValue();
    trace.line = 1;
    if (!QSL_True(QSL_Call(self, other, g_FUNC_file_exists, SaveArea_Path(self, name))))
        return result;
    trace.line = 2;
    const KZRValue index = QSL_Call(self, other, g_FUNC_ds_map_secure_load, SaveArea_Path(self, name));
    if (index == -1) {
        Report(name, "was refused: no saved frame is loaded");
        return result;
    }
    trace.line = 3;
    const KZRValue count = QSL_Call(self, other, g_FUNC_ds_map_size, index);
    int positions = 0;
    while (positions < CANVAS_SHAPES && QSL_Lt(positions, QSL_Real(count)))
        ++positions;
    if (positions < QSL_Real(count)) {
        KZStrBuilder what;
        what << "names more shapes than the canvas holds: only positions 0 to " << positions - 1 << " are read";
        Report(name, what.m_pText);
    }

    // One walk over the index files every key under the position it names, in the map's order.
    std::vector<KZRValue> keysAt[CANVAS_SHAPES];
    trace.line = 5;
    KZRValue key = QSL_Call(self, other, g_FUNC_ds_map_find_first, index);
    for (int k = 0; QSL_Lt(k, QSL_Real(count)); ++k) {
        trace.line = 6;
        const int at = PositionOf(key);
        if (at >= 0 && at < positions)
            keysAt[at].push_back(key);
        trace.line = 8;
        key = QSL_Call(self, other, g_FUNC_ds_map_find_next, index, key);
    }
    for (int i = 0; i < positions; ++i) {
        // Every key of the position is read; the last one read decides.
        KZRValue values[LOADED_KEYS];
        bool read = false;
        for (const KZRValue& named : keysAt[i]) {
            trace.line = 7;
            read = ReadShape(self, other, QSL_Call(self, other, g_FUNC_ds_map_find_value, index, named), values);
        }
        if (keysAt[i].empty()) {
            KZStrBuilder what;
            what << "names no shape at position " << i << ": none is built there";
            Report(name, what.m_pText);
        }
        if (read) {
            trace.line = 20;
            BuildShape(self, other, values);
        }
    }

    // The slot with the frame's number gives the frame its place; with several the last one.
    bool slotFound = false;
    KZRValue frameX, frameY;
    trace.line = 40;
    QSL_EachInstance(self, other, Asset::obj_FramePreview, [&](const KZRValue& slot) {
        trace.line = 41;
        if (QSL_Eq(QSL_Get(slot, slot_frame_number), number)) {
            trace.line = 42;
            QSL_Set(slot, slot_active, KZRValue(1.0));
            frameX = QSL_GetBuiltIn((int)QSL_Real(slot), g_VAR_x);
            frameY = QSL_GetBuiltIn((int)QSL_Real(slot), g_VAR_y);
            slotFound = true;
        }
    });
    if (!slotFound) {
        Report(name, "has no frame slot of its number: no frame is made");
    } else {
        trace.line = 43;
        const KZRValue frame =
            QSL_Call(self, other, g_FUNC_instance_create_depth, frameX, frameY, 0.0, (double)Asset::obj_Frame);
        trace.line = 44;
        QSL_Set(Asset::con_Frames, slot_current_frame, QSL_Get(Asset::con_Frames, slot_current_frame) + 1);
        trace.line = 45;
        QSL_Set(frame, slot_frame_num, QSL_Get(Asset::con_Frames, slot_current_frame));
        trace.line = 46;
        QSL_Set(frame, slot_preview_id, QSL_GetBuiltIn(self, g_VAR_id));
        trace.line = 47;
        QSL_Call(self, other, g_FUNC_ds_list_add, QSL_Get(Asset::con_Frames, slot_frames), frame);
    }
    // The loaded shapes now live in the frame only.
    trace.line = 48;
    QSL_DestroyEvery(self, other, Asset::obj_Canvas_Object);
    trace.line = 49;
    QSL_DestroyEvery(self, other, Asset::obj_List_Object);
    return result;
}
