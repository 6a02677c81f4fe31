// Built-in variables of the running room: its size, caption, speed and flags, its eight
// legacy background slots and its eight views. Slots and views take the array index as their
// number (0 outside 0 to 7). Without a running room the getters read 0 and the setters store
// nothing.

#include "gameloop/BuiltinVariablesAccess.h"

#include "assets/Background.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

namespace {

CBackWZ* Background(int arrayIndex)
{
    return Run_Room ? Run_Room->m_backgrounds[SlotIndex(arrayIndex, ROOM_BACKGROUNDS)] : nullptr;
}

CViewWZ* View(int arrayIndex) { return Run_Room ? Run_Room->m_views[SlotIndex(arrayIndex, ROOM_VIEWS)] : nullptr; }

// A field of the room read as a number, 0 without a room.
template <class T>
void GetRoomField(T CRoom::*field, RValue* out)
{
    BV_SetNumber(out, Run_Room ? (double)(Run_Room->*field) : 0.0);
}

// A field of background slot i or view i read as a number (0 without a room).
template <class R, class T>
void GetField(R* record, T R::*field, RValue* out)
{
    BV_SetNumber(out, record ? (double)(record->*field) : 0.0);
}

// A setter of a record field by one of the setter rules.
template <class R>
void SetFlag(R* record, bool R::*field, const RValue* value)
{
    if (record)
        record->*field = BV_FlagAbove0(value);
}

template <class R>
void SetFloat(R* record, float R::*field, const RValue* value)
{
    if (record)
        record->*field = (float)BV_Real(value);
}

template <class R, class T>
void SetRounded(R* record, T R::*field, const RValue* value)
{
    if (record)
        record->*field = (T)BV_Rounded(value);
}

// The size of the background resource shown in slot i; 0 when it does not exist.
double BackgroundResourceSize(int arrayIndex, bool width)
{
    const CBackWZ* slot = Background(arrayIndex);
    const CBackground* resource = slot ? Background_Data(slot->m_index) : nullptr;
    if (!resource)
        return 0.0;
    return width ? resource->GetWidth() : resource->GetHeight();
}

} // namespace

// Getter and setter pairs over a background slot or a view field.
#define BACKGROUND_FIELD(name, field, setter)                                  \
    BUILTIN_GET(name)                                                          \
    {                                                                          \
        GetField(Background(arrayIndex), &CBackWZ::field, out);                \
        return true;                                                           \
    }                                                                          \
    BUILTIN_SET(name)                                                          \
    {                                                                          \
        setter(Background(arrayIndex), &CBackWZ::field, value);                \
        return true;                                                           \
    }
#define VIEW_FIELD(name, field, setter)                                        \
    BUILTIN_GET(name)                                                          \
    {                                                                          \
        GetField(View(arrayIndex), &CViewWZ::field, out);                      \
        return true;                                                           \
    }                                                                          \
    BUILTIN_SET(name)                                                          \
    {                                                                          \
        setter(View(arrayIndex), &CViewWZ::field, value);                      \
        return true;                                                           \
    }
// The same over a field of the room itself.
#define ROOM_FIELD(name, field, setter)                                        \
    BUILTIN_GET(name)                                                          \
    {                                                                          \
        GetRoomField(&CRoom::field, out);                                      \
        return true;                                                           \
    }                                                                          \
    BUILTIN_SET(name)                                                          \
    {                                                                          \
        setter(Run_Room, &CRoom::field, value);                                \
        return true;                                                           \
    }

ROOM_FIELD(RoomWidth, m_width, SetRounded)
ROOM_FIELD(RoomHeight, m_height, SetRounded)
ROOM_FIELD(RoomPersistent, m_persistent, SetFlag)
ROOM_FIELD(BackgroundColor, m_colour, SetRounded)
ROOM_FIELD(BackgroundShowcolor, m_showColour, SetFlag)
ROOM_FIELD(ViewEnabled, m_enableViews, SetFlag)

BUILTIN_GET(RoomCaption)
{
    BV_SetString(out, Run_Room ? Run_Room->m_caption : nullptr);
    return true;
}

// A string's text is copied (other values clear the caption).
BUILTIN_SET(RoomCaption)
{
    if (!Run_Room)
        return true;
    const char* text = RV_Text(value);
    char* copy = text ? KZStrDup(text) : nullptr;
    MemoryManager::Free(Run_Room->m_caption);
    Run_Room->m_caption = copy;
    return true;
}

// The new format paces by the game timer, the old one by the room's speed.
BUILTIN_GET(RoomSpeed)
{
    if (g_isTolvar)
        BV_SetNumber(out, g_GameTimer.GetFPS());
    else
        GetRoomField(&CRoom::m_speed, out);
    return true;
}

BUILTIN_SET(RoomSpeed)
{
    if (BV_Rounded(value) <= 0) {
        Error_Show_Action("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (g_isTolvar)
        g_GameTimer.SetFrameRate(BV_Real(value));
    else if (Run_Room)
        Run_Room->m_speed = BV_Truncated(value);
    return true;
}

BACKGROUND_FIELD(BackgroundVisible, m_visible, SetFlag)
BACKGROUND_FIELD(BackgroundForeground, m_foreground, SetFlag)
BACKGROUND_FIELD(BackgroundIndex, m_index, SetRounded)
BACKGROUND_FIELD(BackgroundX, m_x, SetFloat)
BACKGROUND_FIELD(BackgroundY, m_y, SetFloat)
BACKGROUND_FIELD(BackgroundHtiled, m_htiled, SetFlag)
BACKGROUND_FIELD(BackgroundVtiled, m_vtiled, SetFlag)
BACKGROUND_FIELD(BackgroundXscale, m_xscale, SetFloat)
BACKGROUND_FIELD(BackgroundYscale, m_yscale, SetFloat)
BACKGROUND_FIELD(BackgroundHspeed, m_hspeed, SetFloat)
BACKGROUND_FIELD(BackgroundVspeed, m_vspeed, SetFloat)
BACKGROUND_FIELD(BackgroundBlend, m_colour, SetRounded)
BACKGROUND_FIELD(BackgroundAlpha, m_alpha, SetFloat)

BUILTIN_GET(BackgroundWidth)
{
    BV_SetNumber(out, BackgroundResourceSize(arrayIndex, true));
    return true;
}

BUILTIN_GET(BackgroundHeight)
{
    BV_SetNumber(out, BackgroundResourceSize(arrayIndex, false));
    return true;
}

VIEW_FIELD(ViewVisible, m_visible, SetFlag)
VIEW_FIELD(ViewXview, m_xview, SetFloat)
VIEW_FIELD(ViewYview, m_yview, SetFloat)
VIEW_FIELD(ViewWview, m_wview, SetFloat)
VIEW_FIELD(ViewHview, m_hview, SetFloat)
VIEW_FIELD(ViewXport, m_xport, SetRounded)
VIEW_FIELD(ViewYport, m_yport, SetRounded)
VIEW_FIELD(ViewWport, m_wport, SetRounded)
VIEW_FIELD(ViewHport, m_hport, SetRounded)
VIEW_FIELD(ViewAngle, m_angle, SetFloat)
VIEW_FIELD(ViewHborder, m_hborder, SetRounded)
VIEW_FIELD(ViewVborder, m_vborder, SetRounded)
VIEW_FIELD(ViewHspeed, m_hspeed, SetRounded)
VIEW_FIELD(ViewVspeed, m_vspeed, SetRounded)
VIEW_FIELD(ViewObject, m_objectIndex, SetRounded)
VIEW_FIELD(ViewSurfaceID, m_surfaceId, SetRounded)
VIEW_FIELD(ViewCamera, m_cameraId, SetRounded)

BUILTIN_GET(ViewCurrent)
{
    BV_SetNumber(out, Current_View);
    return true;
}
