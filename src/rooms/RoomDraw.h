// Room drawing: one frame of the running room through its views onto the application surface,
// the copy of that surface to the window, the GUI layer and the cursor; the draw-event passes,
// the default camera of the new format, the legacy view follow logic, the drawing region's size
// and the GUI transform.
#pragma once

#include "core/KZRect.h"
#include "core/Matrix.h"
#include "gameloop/Instance.h"
#include "render/ViewState.h"

class CRoom;

// Draw event sub-numbers of event type 8.
enum {
    EVENT_DRAW_NORMAL = 0,
    EVENT_DRAW_GUI = 64,
    EVENT_DRAW_BEGIN = 72,
    EVENT_DRAW_END = 73,
    EVENT_DRAW_GUI_BEGIN = 74,
    EVENT_DRAW_GUI_END = 75,
    EVENT_DRAW_PRE = 76,
    EVENT_DRAW_POST = 77,
};

// The id of the default camera of the new format (-1 until made).
extern int g_DefaultCameraID;
// display_set_gui_maximise: on, scale and offset (2147483648.0: unset).
extern bool g_GUI_Maximise;
extern float g_GUI_X_Scale;
extern float g_GUI_Y_Scale;
extern float g_GUI_Xoffset;
extern float g_GUI_Yoffset;

// Draws one frame of the running room.
void Draw_Room();
// Draws the running room into the current port and view; area becomes the room extents.
void DrawTheRoom(tagKZRECT* area);
// The view follow logic and the registration of the visible views in the window's table.
void UpdateViews();
// Sets the room extents to area and runs draw event (type, sub) over the running room.
void ExecuteDrawEvent(tagKZRECT* area, int type, int sub);
// The same for the pre-draw pass; with clear, the window is cleared with the window colour just
// before the first handler runs. True when that clear happened.
bool ExecutePreDrawEvent(tagKZRECT* area, int type, int sub, bool clear);
// Runs a layer's begin or end script as the layer's event (type, sub); nothing for -1.
void ExecuteLayerScript(int layerId, int script, int type, int sub);
// The legacy passes of a room without layers: background slots, then its tiles, instances and
// particle systems merged by depth, then foreground slots.
void DrawLegacyRoom(CRoom* room, const tagKZRECT* area);
// Draws one instance as the frame's passes do: its draw event, else its sprite. truncFrame:
// the frame is the image index truncated toward zero instead of rounded down.
void DrawInstance(CInstance* inst, bool truncFrame);
// False when DrawInstance does nothing for inst: it is marked, deactivated or invisible, or has
// neither a sprite nor a draw event. The walks over every instance test it before the call.
inline bool DrawInstance_Draws(CInstance* inst)
{
    if (inst->i_marked || inst->i_deactivated || !inst->i_visible)
        return false;
    return inst->i_spriteindex >= 0
           || (inst->i_object && (inst->i_object->DrawEvents() & Object_DrawEventBit(EVENT_DRAW_NORMAL)));
}

// True when the drawing of layers visits the instance's element: it is deactivated (the walk
// of its layer ends there) or may draw (a sprite or a draw event; visibility is tested when it
// is drawn).
inline bool Instance_DrawnOnLayer(CInstance* inst)
{
    return inst->i_deactivated || inst->i_spriteindex >= 0
           || (inst->i_object && (inst->i_object->DrawEvents() & Object_DrawEventBit(EVENT_DRAW_NORMAL)));
}

// Makes the default camera (at game load); its id.
int CreateDefaultCamera();
// Points the default camera at a room area; the surface targets use it too.
void UpdateDefaultCamera(float x, float y, float w, float h, float angle);
// Copies a surface into the window rectangle (x, y, w, h), keeping its aspect ratio when asked
// (centred, the rest left as it is); resetStates switches culling, depth test, lighting, fog,
// blending, alpha test and stencil off for the copy.
void RenderSurface_AspectAdjusted(int surface, int x, int y, int w, int h, bool keepAspect, bool unused,
                                  bool resetStates);
// The GUI transform: GUI to view and window to GUI, with the scale and offset used.
void CalcGUITransformMat(kzMatrix& guiToView, kzMatrix& screenToGui, float& sx, float& sy, float& ox, float& oy);
// Applies the GUI transform as the view and sets the room extents to the window in GUI units.
void Calc_GUI_Scale();
// The GUI view: port over the window, orthographic projection, then Calc_GUI_Scale.
void SetGuiView();
// The display and GUI defaults (room table start).
void RoomDraw_InitDefaults();
