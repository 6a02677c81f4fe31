// The room resource functions: query and edit room templates (their properties, the eight
// legacy background and view slots, the views' cameras, the stored instance and tile records)
// and create rooms at run time. They change the template only: a running room was copied from
// it when it was entered and sees the change the next time it is built from the template.
// A missing room or slot makes a setter do nothing; the getters answer as listed per function.

#include "drawing/functions/ResourceFunctions.h"

#include "assets/Background.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "drawing/functions/ArrayResult.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

#include <cmath>
#include <iterator>

namespace {

// The background slot i of a room (0..7), null when the room or the slot is missing.
CBackWZ* BackgroundSlot(CRoom* room, int i)
{
    return room && i >= 0 && i < ROOM_BACKGROUNDS ? room->m_backgrounds[i] : nullptr;
}

// The view slot i of a room (0..7), null when the room or the slot is missing.
CViewWZ* ViewSlot(CRoom* room, int i)
{
    return room && i >= 0 && i < ROOM_VIEWS ? room->m_views[i] : nullptr;
}

// A view slot from arguments 0 (room) and 1 (view).
CViewWZ* ViewArgs(RValue* args)
{
    const int room = KZGetInt32(args, 0);
    const int view = KZGetInt32(args, 1);
    return ViewSlot(Room_Data(room), view);
}

// Runs edit on the room of argument 0; nothing for a missing room.
template <class F>
void RoomEdit(RValue* args, F edit)
{
    if (CRoom* room = Room_Data(KZGetInt32(args, 0)))
        edit(*room);
}

// Replaces an owned text of the room with a copy of text (an object argument, which has no
// text, stores the empty text).
void ReplaceText(char*& field, const char* text)
{
    MemoryManager::Free(field);
    field = KZStrDup(text ? text : "");
}

void F_RoomExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Room_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_RoomGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, Room_Name(KZGetInt32(args, 0)));
}

void F_RoomSetWidth(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int width = KZGetInt32(args, 1);
    RoomEdit(args, [width](CRoom& r) { r.m_width = width; });
}

void F_RoomSetHeight(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int height = KZGetInt32(args, 1);
    RoomEdit(args, [height](CRoom& r) { r.m_height = height; });
}

void F_RoomSetCaption(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = KZGetString(args, 1);
    RoomEdit(args, [text](CRoom& r) { ReplaceText(r.m_caption, text); });
}

void F_RoomSetPersistent(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const bool persistent = KZGetBool(args, 1);
    RoomEdit(args, [persistent](CRoom& r) { r.m_persistent = persistent; });
}

void F_RoomSetCode(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = KZGetString(args, 1);
    RoomEdit(args, [text](CRoom& r) { ReplaceText(r.m_creationCodeText, text); });
}

void F_RoomSetBackgroundColour(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const uint32_t colour = (uint32_t)KZGetInt32(args, 1);
    const bool show = KZGetBool(args, 2);
    RoomEdit(args, [colour, show](CRoom& r) {
        r.m_colour = colour;
        r.m_showColour = show;
    });
}

// room_set_background(room, slot, visible, foreground, background, x, y, htiled, vtiled,
// hspeed, vspeed, alpha): the scales go back to 1; the blend colour stays.
void F_RoomSetBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int room = KZGetInt32(args, 0);
    const int slot = KZGetInt32(args, 1);
    CBackWZ* b = BackgroundSlot(Room_Data(room), slot);
    if (!b)
        return;
    b->m_visible = KZGetBool(args, 2);
    b->m_foreground = KZGetBool(args, 3);
    b->m_index = KZGetInt32(args, 4);
    b->m_x = KZGetFloat(args, 5);
    b->m_y = KZGetFloat(args, 6);
    b->m_htiled = KZGetBool(args, 7);
    b->m_vtiled = KZGetBool(args, 8);
    b->m_hspeed = KZGetFloat(args, 9);
    b->m_vspeed = KZGetFloat(args, 10);
    b->m_alpha = KZGetFloat(args, 11);
    b->m_xscale = 1.0f;
    b->m_yscale = 1.0f;
}

// The port of a view from four int32 arguments starting at i.
void SetPort(CViewWZ* v, RValue* args, int i)
{
    v->m_xport = KZGetInt32(args, i);
    v->m_yport = KZGetInt32(args, i + 1);
    v->m_wport = KZGetInt32(args, i + 2);
    v->m_hport = KZGetInt32(args, i + 3);
}

// room_set_view(room, view, visible, xview, yview, wview, hview, xport, yport, wport, hport,
// hborder, vborder, hspeed, vspeed, object): the angle, target surface and camera stay.
void F_RoomSetView(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CViewWZ* v = ViewArgs(args);
    if (!v)
        return;
    v->m_visible = KZGetBool(args, 2);
    v->m_xview = KZGetFloat(args, 3);
    v->m_yview = KZGetFloat(args, 4);
    v->m_wview = KZGetFloat(args, 5);
    v->m_hview = KZGetFloat(args, 6);
    SetPort(v, args, 7);
    v->m_hborder = KZGetInt32(args, 11);
    v->m_vborder = KZGetInt32(args, 12);
    // The speeds are read as numbers and kept whole, as the view stores them.
    v->m_hspeed = KZDoubleToInt32(KZGetFloat(args, 13));
    v->m_vspeed = KZDoubleToInt32(KZGetFloat(args, 14));
    v->m_objectIndex = KZGetInt32(args, 15);
}

void F_RoomSetViewport(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CViewWZ* v = ViewArgs(args);
    if (!v)
        return;
    v->m_visible = KZGetBool(args, 2);
    SetPort(v, args, 3);
}

// room_get_viewport(room, view): [visible, x, y, width, height]; zeros for a missing slot.
void F_RoomGetViewport(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CViewWZ* v = ViewArgs(args);
    if (!v) {
        CreateArray(result, 5, 0.0, 0.0, 0.0, 0.0, 0.0);
        return;
    }
    CreateArray(result, 5, v->m_visible ? 1.0 : 0.0, (double)v->m_xport, (double)v->m_yport, (double)v->m_wport,
                (double)v->m_hport);
}

void F_RoomSetViewEnabled(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const bool enabled = KZGetBool(args, 1);
    RoomEdit(args, [enabled](CRoom& r) { r.m_enableViews = enabled; });
}

void F_RoomAdd(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, Room_Add()); }

void F_RoomDuplicate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Room_Duplicate(KZGetInt32(args, 0)));
}

void F_RoomAssign(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int target = KZGetInt32(args, 0);
    const int source = KZGetInt32(args, 1);
    if (!Room_Assign(target, source))
        Error_Show_Action("Error assigning a room.", false);
}

void F_RoomInstanceAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CRoom* room = Room_Data(KZGetInt32(args, 0));
    const float x = KZGetFloat(args, 1);
    const float y = KZGetFloat(args, 2);
    const int object = KZGetInt32(args, 3);
    Result_SetReal(result, room ? room->AddInstanceToStorage(x, y, object) : -1);
}

void F_RoomInstanceClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    RoomEdit(args, [](CRoom& r) { r.ClearStorageInstances(); });
}

// A stored tile from room, background, left, top, width, height, x, y and depth, with the
// scales and colour given. A missing background is reported before the room is looked at.
void AddStoredTile(RValue& result, RValue* args, float xscale, float yscale, uint32_t colour)
{
    const int room = KZGetInt32(args, 0);
    const int background = KZGetInt32(args, 1);
    int values[7];
    for (int i = 0; i < 7; ++i)
        values[i] = KZGetInt32(args, 2 + i);
    if (!Background_Exists(background)) {
        Error_Show_Action("Background does not exist.", false);
        Result_SetReal(result, -1);
        return;
    }
    CRoom* r = Room_Data(room);
    if (!r) {
        Result_SetReal(result, -1);
        return;
    }
    Result_SetReal(result, r->AddTileToStorage(background, values[0], values[1], values[2], values[3], values[4],
                                               values[5], values[6], xscale, yscale, colour));
}

void F_RoomTileAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    AddStoredTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

// room_tile_add_ext(..., xscale, yscale, alpha): the alpha (clamped to 0..1, not a number
// counting as 0) becomes the colour's top byte over white.
void F_RoomTileAddExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float xscale = KZGetFloat(args, 9);
    const float yscale = KZGetFloat(args, 10);
    float alpha = KZGetFloat(args, 11);
    alpha = std::isnan(alpha) ? 0.0f : std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    const uint32_t colour = (uint32_t)(int)(alpha * 255.0f) << 24 | 0xFFFFFFu;
    AddStoredTile(result, args, xscale, yscale, colour);
}

void F_RoomTileClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    RoomEdit(args, [](CRoom& r) { r.ClearStorageTiles(); });
}

void F_RoomGetCamera(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CViewWZ* v = ViewArgs(args);
    Result_SetReal(result, v ? v->m_cameraId : -1);
}

void F_RoomSetCamera(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CViewWZ* v = ViewArgs(args);
    const int camera = KZGetInt32(args, 2);
    if (v)
        v->m_cameraId = camera;
}

const SFunctionEntry s_roomFunctions[] = {
    {"room_name", F_RoomGetName, 1},
    {"room_exists", F_RoomExists, 1},
    {"room_get_name", F_RoomGetName, 1},
    {"room_set_width", F_RoomSetWidth, 2, true},
    {"room_set_height", F_RoomSetHeight, 2, true},
    {"room_set_caption", F_RoomSetCaption, 2, true},
    {"room_set_persistent", F_RoomSetPersistent, 2, true},
    {"room_set_code", F_RoomSetCode, 2, true},
    {"room_set_background_color", F_RoomSetBackgroundColour, 3, true},
    {"room_set_background_colour", F_RoomSetBackgroundColour, 3, true},
    {"room_set_background", F_RoomSetBackground, 12, true},
    {"room_set_view", F_RoomSetView, 16, true},
    {"room_set_viewport", F_RoomSetViewport, 7, true},
    {"room_get_viewport", F_RoomGetViewport, 2, true},
    {"room_set_view_enabled", F_RoomSetViewEnabled, 2, true},
    {"room_add", F_RoomAdd, 0, true},
    {"room_duplicate", F_RoomDuplicate, 1, true},
    {"room_assign", F_RoomAssign, 2, true},
    {"room_instance_add", F_RoomInstanceAdd, 4, true},
    {"room_instance_clear", F_RoomInstanceClear, 1, true},
    {"room_tile_add", F_RoomTileAdd, 9, true},
    {"room_tile_add_ext", F_RoomTileAddExt, 12, true},
    {"room_tile_clear", F_RoomTileClear, 1, true},
    {"room_get_camera", F_RoomGetCamera, 2, true},
    {"room_set_camera", F_RoomSetCamera, 3, true},
};

// The legacy views are set whole in the legacy format; the new format sets ports and cameras.
bool RegisteredInThisFormat(TRoutine f)
{
    if (f == F_RoomSetView)
        return !g_isTolvar;
    if (f == F_RoomSetViewport || f == F_RoomGetViewport || f == F_RoomGetCamera || f == F_RoomSetCamera)
        return g_isTolvar;
    return true;
}

} // namespace

void InitRoomResourceFunctions()
{
    for (const SFunctionEntry& row : s_roomFunctions)
        if (RegisteredInThisFormat(row.function))
            Function_Add(row.name, row.function, row.argumentCount, row.flag);
}
