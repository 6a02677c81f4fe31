// Room drawing: each frame the running room goes onto the application surface through its
// visible views (or whole, without views), between a pre-draw pass over the window and a
// post-draw pass; the surface is then copied to the window keeping its aspect ratio, the GUI
// passes run in GUI coordinates and the cursor sprite is drawn. The draw-event passes walk the
// layers (deepest first) or, in legacy rooms, the active list from its deepest instance.

#include "rooms/RoomDraw.h"

#include "assets/Sprite.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/RValue.h"
#include "core/Script.h"
#include "render/Draw3D.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "particles/Skeleton.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "rooms/AppSurfaceDirect.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/Layer.h"
#include "rooms/LayerDraw.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomView.h"
#include "render/Shader.h"
#include "vm/Profiler.h"
#include "rooms/RoomInstanceWalk.h"

#include <algorithm>
#include <cmath>

int g_DefaultCameraID = -1;
bool g_GUI_Maximise = false;
float g_GUI_X_Scale = 1.0f;
float g_GUI_Y_Scale = 1.0f;
float g_GUI_Xoffset = 2147483648.0f;
float g_GUI_Yoffset = 2147483648.0f;

namespace {

constexpr float kGUIOffsetUnset = 2147483648.0f;
constexpr int kViewsDrawn = 8;

tagKZRECT WindowRect() { return tagKZRECT{0, 0, g_DeviceWidth, g_DeviceHeight}; }

// The port and the view over the whole window (through the default camera in the new format).
void WholeWindowView(bool throughDefaultCamera)
{
    GR_D3D_Set_View_Port(0, 0, g_DeviceWidth, g_DeviceHeight);
    if (throughDefaultCamera)
        UpdateDefaultCamera(0, 0, (float)g_DeviceWidth, (float)g_DeviceHeight, 0);
    else
        GR_D3D_Set_View_Area(0, 0, (float)g_DeviceWidth, (float)g_DeviceHeight, 0);
}

// Creates, resizes or frees the application surface as the game wants it.
void UpkeepApplicationSurface()
{
    if (g_AppSurfaceEnabled) {
        if (!g_bUsingAppSurface && g_OldApplicationWidth > 0 && g_OldApplicationHeight > 0) {
            g_ApplicationWidth = g_OldApplicationWidth;
            g_ApplicationHeight = g_OldApplicationHeight;
        }
        if (g_GraphicsInitialised && (g_ApplicationSurface < 0 || !GR_Surface_Exists(g_ApplicationSurface))) {
            g_creatingApplicationSurface = true;
            g_ApplicationSurface = GR_Surface_Create(g_ApplicationWidth, g_ApplicationHeight, -1);
            g_creatingApplicationSurface = false;
            wind_regionwidth = g_ApplicationWidth;
            wind_regionheight = g_ApplicationHeight;
        }
        if (g_NewApplicationSize) {
            g_NewApplicationSize = false;
            GR_Surface_Resize(g_ApplicationSurface, g_NewApplicationWidth, g_NewApplicationHeight);
            g_ApplicationWidth = g_NewApplicationWidth;
            g_ApplicationHeight = g_NewApplicationHeight;
        }
    } else {
        if (g_bUsingAppSurface) {
            g_OldApplicationWidth = g_ApplicationWidth;
            g_OldApplicationHeight = g_ApplicationHeight;
        }
        g_ApplicationWidth = g_DeviceWidth;
        g_ApplicationHeight = g_DeviceHeight;
        if (g_ApplicationSurface >= 0 && GR_Surface_Exists(g_ApplicationSurface)) {
            GR_Surface_Free(g_ApplicationSurface, true);
            g_ApplicationSurface = (int)0xFEEEDEAD;
        }
    }
    // NOTE: a surface that could not be made leaves the room drawn straight to the window.
    g_bUsingAppSurface = g_AppSurfaceEnabled && GR_Surface_Exists(g_ApplicationSurface);
}

// Draws visible view i of the room into its port or target surface.
void DrawView(CRoom* room, int i)
{
    const CViewWZ* v = room->m_views[i];
    const float scaleX = g_DisplayScaleX, scaleY = g_DisplayScaleY;
    const bool toSurface = v->m_surfaceId != -1 && GR_Surface_Exists(v->m_surfaceId);
    if (toSurface) {
        Graphics::Flush();
        KZQSL_surface_set_target_ext(0, v->m_surfaceId);
        g_CurrViewSurfaceTexture = reinterpret_cast<void*>((intptr_t)GR_Surface_Get_Texture(v->m_surfaceId));
        GR_D3D_Set_View_Port(0, 0, GR_Surface_Get_Width(v->m_surfaceId), GR_Surface_Get_Height(v->m_surfaceId));
    } else {
        GR_D3D_Set_View_Port((int)((float)v->m_xport * scaleX), (int)((float)v->m_yport * scaleY),
                             (int)((float)v->m_wport * scaleX), (int)((float)v->m_hport * scaleY));
    }
    // NOTE: only a camera this view began is ended; a view naming no camera (or a missing one)
    // must not end the camera that was active before it.
    bool cameraBegun = false;
    if (g_isTolvar) {
        g_CM.SetActiveCamera(v->m_cameraId);
        if (CCamera* camera = g_CM.GetCamera(v->m_cameraId)) {
            camera->Begin();
            camera->ApplyMatrices();
            cameraBegun = true;
        }
    } else {
        GR_D3D_Set_View_Area(v->m_xview, v->m_yview, v->m_wview, v->m_hview, v->m_angle);
    }
    tagKZRECT area = g_roomExtents;
    DrawTheRoom(&area);
    if (toSurface) {
        KZQSL_surface_reset_target();
        g_CurrViewSurfaceTexture = nullptr;
    }
    g_DisplayScaleX = scaleX;
    g_DisplayScaleY = scaleY;
    if (g_isTolvar) {
        if (CCamera* camera = cameraBegun ? g_CM.GetActiveCamera() : nullptr)
            camera->End();
        g_CM.SetActiveCamera(-1);
    }
}

// The cursor sprite at the mouse position, in window pixels.
void DrawCursor()
{
    CSprite* sprite = Sprite_Data(Cursor_Sprite);
    if (!sprite)
        return;
    kzMatrix view = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -(float)g_DeviceWidth / 2, -(float)g_DeviceHeight / 2, 16000, 1}};
    Graphics::SetMatrix(eMatrix_View, view.m);
    const bool ignoreCull = CSprite::ms_ignoreCull;
    CSprite::ms_ignoreCull = true;
    sprite->Draw(Cursor_Subimage, (float)g_MousePosX[0], (float)g_MousePosY[0], 1, 1, 0, 0xFFFFFF, 1);
    CSprite::ms_ignoreCull = ignoreCull;
}

// Follows the view's object (legacy views).
void FollowView(CRoom* room, CViewWZ* v)
{
    CInstance* target = View_FindFollowTarget(v->m_objectIndex);
    if (!target)
        return;
    if (target->i_bboxdirty)
        target->Compute_BoundingBox(true);
    const float ix = std::floor(target->i_x), iy = std::floor(target->i_y);
    v->m_xview = View_FollowAxis(v->m_xview, v->m_wview, (float)v->m_hborder, ix, (float)room->m_width,
                                 (float)v->m_hspeed);
    v->m_yview = View_FollowAxis(v->m_yview, v->m_hview, (float)v->m_vborder, iy, (float)room->m_height,
                                 (float)v->m_vspeed);
}

// True when obj or an ancestor handles draw event (type, sub); bit is the sub-event's bit in the
// objects' draw-event masks (0: looked up along the parent chain).
bool HandlesDraw(CObjectWZ* obj, int type, int sub, uint32_t bit)
{
    return bit ? (obj->DrawEvents() & bit) != 0 : obj->HasEventRecursive(type, sub);
}

// True when some object may handle the event; the walk over the instances is skipped otherwise.
bool AnyHandlesDraw(uint32_t bit) { return bit == 0 || (Object_DrawEventsAny() & bit) != 0; }

// Runs the event over the room; with clear, the window is cleared once before the first handler.
bool RunDrawEvent(int type, int sub, bool clear)
{
    CRoom* room = Run_Room;
    if (!room)
        return false;
    const uint32_t bit = type == EVENT_DRAW ? Object_DrawEventBit(sub) : 0;
    bool cleared = false;
    auto run = [&](CInstance* inst) {
        if (inst->i_marked || inst->i_deactivated || !inst->i_visible || !inst->i_object ||
            !HandlesDraw(inst->i_object, type, sub, bit))
            return;
        if (clear && !cleared) {
            Graphics::Clear(GR_Window_Get_Color(), 1.0f, 0, 7);
            cleared = true;
        }
        Perform_Event(inst, inst, type, sub);
    };
    if (room->m_Layers.m_Count > 0) {
        for (CLayer* layer = room->m_Layers.m_pLast; layer; layer = layer->m_pPrev) {
            if (!layer->m_visible)
                continue;
            const bool shader = layer->m_shader != -1;
            if (shader)
                F_Shader_Set(layer->m_shader);
            ExecuteLayerScript(layer->m_id, layer->m_beginScript, type, sub);
            // NOTE: asked per layer: a layer script may have given an object a handler.
            for (CLayerElementBase* e = AnyHandlesDraw(bit) ? layer->m_elements.m_pFirst : nullptr; e;
                 e = e->m_pNext) {
                if (e->m_type != eLayerElementType_Instance)
                    continue;
                CInstance* inst = static_cast<CLayerInstanceElement*>(e)->m_pInstance;
                if (!inst)
                    continue;
                if (inst->i_deactivated)
                    break;
                run(inst);
            }
            ExecuteLayerScript(layer->m_id, layer->m_endScript, type, sub);
            if (shader)
                F_Shader_Reset();
        }
    } else if (AnyHandlesDraw(bit)) {
        RoomWalk_Backward(room->m_Active, run);
    }
    return cleared;
}

} // namespace

void RoomDraw_InitDefaults()
{
    g_DisplayScaleX = g_DisplayScaleY = 1.0f;
    g_DisplayOffsetX = g_DisplayOffsetY = 0.0f;
    g_GUI_Width = g_GUI_Height = -1;
    g_GUI_Xoffset = g_GUI_Yoffset = kGUIOffsetUnset;
    g_GUI_X_Scale = g_GUI_Y_Scale = 1.0f;
    g_GUI_Maximise = false;
    g_InGUI_Zone = false;
}

void ExecuteDrawEvent(tagKZRECT* area, int type, int sub)
{
    g_roomExtents = *area;
    DirtyRoomExtents();
    RunDrawEvent(type, sub, false);
}

bool ExecutePreDrawEvent(tagKZRECT* area, int type, int sub, bool clear)
{
    g_roomExtents = *area;
    DirtyRoomExtents();
    return RunDrawEvent(type, sub, clear);
}

void ExecuteLayerScript(int layerId, int script, int type, int sub)
{
    if (script == -1)
        return;
    CInstance* self =
        g_fJSGarbageCollection ? reinterpret_cast<CInstance*>(g_pGlobal) : CLayerManager::m_pScriptInstance;
    if (!self)
        return;
    const int savedObject = Current_Object, savedType = Current_Event_Type, savedNumber = Current_Event_Number;
    Current_Object = layerId;
    Current_Event_Type = type;
    Current_Event_Number = sub;
    RValue result;
    RV_Clear(&result);
    Script_Perform(script, self, self, 0, &result, nullptr);
    FREE_RValue(&result);
    Current_Object = savedObject;
    Current_Event_Type = savedType;
    Current_Event_Number = savedNumber;
}

void DrawInstance(CInstance* inst, bool truncFrame)
{
    if (!DrawInstance_Draws(inst))
        return;
    if (inst->i_object && (inst->i_object->DrawEvents() & Object_DrawEventBit(EVENT_DRAW_NORMAL))) {
        CSkeletonSprite::ms_drawInstance = inst;
        Perform_Event(inst, inst, 8, EVENT_DRAW_NORMAL);
        CSkeletonSprite::ms_drawInstance = nullptr;
        return;
    }
    // NOTE: nothing can be drawn before the graphics start (headless runs); the events still run.
    CSprite* sprite = g_GraphicsInitialised ? Sprite_Data(inst->i_spriteindex) : nullptr;
    if (!sprite)
        return;
    CSkeletonSprite::ms_drawInstance = inst;
    if (inst->i_imagescalex == 1.0f && inst->i_imagescaley == 1.0f && inst->i_imageangle == 0.0f &&
        inst->i_imageblend == 0xFFFFFF && inst->i_imagealpha == 1.0f) {
        // image_index is any float a script or a saved game gives: converted without overflow.
        const double index = truncFrame ? (double)inst->i_imageindex : std::floor((double)inst->i_imageindex);
        sprite->DrawSimple(KZDoubleToInt32(index), inst->i_x, inst->i_y);
    } else {
        sprite->Draw(KZDoubleToInt32(inst->i_imageindex), inst->i_x, inst->i_y, inst->i_imagescalex, inst->i_imagescaley,
                     inst->i_imageangle, inst->i_imageblend, inst->i_imagealpha);
    }
    CSkeletonSprite::ms_drawInstance = nullptr;
}

void UpdateViews()
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    if (!room->m_enableViews) {
        for (int i = 0; i < kViewsDrawn; ++i)
            GR_Window_View_UnDefine(i);
        return;
    }
    for (int i = 0; i < kViewsDrawn; ++i) {
        CViewWZ* v = room->m_views[i];
        if (!v || !v->m_visible)
            continue;
        if (g_isTolvar) {
            if (CCamera* camera = g_CM.GetCamera(v->m_cameraId))
                camera->CameraUpdate();
        } else {
            FollowView(room, v);
        }
    }
    float left = 999999, right = -999999, top = 999999, bottom = -999999;
    for (int i = 0; i < kViewsDrawn; ++i) {
        GR_Window_View_UnDefine(i);
        const CViewWZ* v = room->m_views[i];
        if (!v || !v->m_visible)
            continue;
        GR_Window_View_Define(i, (float)v->m_xport, (float)v->m_yport, (float)v->m_wport, (float)v->m_hport,
                              v->m_xview, v->m_yview, v->m_wview, v->m_hview, v->m_angle, v->m_surfaceId,
                              v->m_cameraId);
        left = std::min(left, (float)v->m_xport);
        top = std::min(top, (float)v->m_yport);
        right = std::max(right, (float)(v->m_xport + v->m_wport));
        bottom = std::max(bottom, (float)(v->m_yport + v->m_hport));
    }
    // NOTE: no visible view, or ports of no size, keep the scale at 1 rather than dividing by
    // zero or a negative width.
    g_DisplayScaleX = right > left ? (float)g_ApplicationWidth / (right - left) : 1.0f;
    g_DisplayScaleY = bottom > top ? (float)g_ApplicationHeight / (bottom - top) : 1.0f;
}

void DrawTheRoom(tagKZRECT* area)
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    // NOTE: the flag is read once, so that code run here cannot unbalance the nodes.
    const bool profile = g_bProfile;
    if (profile)
        g_Profiler.Push(6, 13);
    g_roomExtents = *area;
    DirtyRoomExtents();
    if (room->m_showColour)
        Graphics::Clear(0xFF000000u | (room->m_colour & 0xFFFFFF), 1.0f, 0, 7);
    else if (g_isTolvar || GR_3DMode)
        Graphics::Clear(0, 1.0f, 0, 6);
    ExecuteDrawEvent(area, 8, EVENT_DRAW_BEGIN);
    if (room->m_Layers.m_Count > 0)
        DrawRoomLayers(area);
    else
        DrawLegacyRoom(room, area);
    ExecuteDrawEvent(area, 8, EVENT_DRAW_END);
    if (profile)
        g_Profiler.Pop();
}

namespace {

// One frame of the room: everything Draw_Room does inside its profiler node.
void DrawFrame(CRoom* room)
{
    UpkeepApplicationSurface();

    // Pre-draw over the whole window.
    const bool mode3D = GR_3DMode;
    if (g_isTolvar)
        GR_3DMode = false;
    WholeWindowView(g_isTolvar);
    g_DisplayScaleX = g_DisplayScaleY = 1.0f;
    tagKZRECT window = WindowRect();
    const bool preCleared =
        ExecutePreDrawEvent(&window, 8, EVENT_DRAW_PRE, g_bUsingAppSurface && room->m_clearDisplayBuffer);
    GR_3DMode = mode3D;

    // The surface goes between the room and the window only where it can be seen to.
    const bool direct = AppSurface_DrawDirect(room);
    const bool toSurface = g_bUsingAppSurface && !direct;
    if (toSurface)
        KZQSL_surface_set_target_ext(0, g_ApplicationSurface);
    UpdateViews();
    if (room->m_Layers.m_Count == 0)
        room->SortTiles();
    g_CurrViewSurfaceTexture = nullptr;

    if (room->m_enableViews) {
        if (room->m_clearViewBackground)
            Graphics::Clear(GR_Window_Get_Color() | 0xFF000000u, 1.0f, 0, 7);
        for (int i = 0; i < kViewsDrawn; ++i) {
            Current_View = i;
            if (room->m_views[i] && room->m_views[i]->m_visible)
                DrawView(room, i);
        }
        Graphics::Flush();
    } else {
        Current_View = 0;
        Graphics::Flush();
        GR_D3D_Set_View_Port(0, 0, g_ApplicationWidth, g_ApplicationHeight);
        if (g_isTolvar)
            UpdateDefaultCamera(0, 0, (float)room->m_width, (float)room->m_height, 0);
        else
            GR_D3D_Set_View_Area(0, 0, (float)room->m_width, (float)room->m_height, 0);
        tagKZRECT area = g_roomExtents;
        DrawTheRoom(&area);
    }
    if (toSurface)
        KZQSL_surface_reset_target();

    // Post-draw over the whole window.
    const bool postMode3D = GR_3DMode;
    GR_3DMode = false;
    GR_D3D_Set_View_Port(0, 0, g_DeviceWidth, g_DeviceHeight);
    GR_D3D_Set_View_Area(0, 0, (float)g_DeviceWidth, (float)g_DeviceHeight, 0);
    const float scaleX = g_DisplayScaleX, scaleY = g_DisplayScaleY;
    g_DisplayScaleX = g_DisplayScaleY = 1.0f;
    if (toSurface && room->m_clearDisplayBuffer && !preCleared)
        Graphics::Clear(GR_Window_Get_Color(), 1.0f, 0, 7);
    ExecuteDrawEvent(&window, 8, EVENT_DRAW_POST);

    if (StackSP != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        // NOTE: 3D mode and the display scale are put back, so that later frames do not inherit
        // the post-draw pass's settings.
        GR_3DMode = postMode3D;
        g_DisplayScaleX = scaleX;
        g_DisplayScaleY = scaleY;
        return;
    }
    g_DisplayScaleX = scaleX;
    g_DisplayScaleY = scaleY;
    if (g_Application_Surface_Autodraw && toSurface)
        RenderSurface_AspectAdjusted(g_ApplicationSurface, 0, 0, g_DeviceWidth, g_DeviceHeight, g_KeepAspectRatio,
                                     false, true);

    // GUI, in 2D: switching 3D mode also sets the perspective request, which is put back after.
    GR_3DMode = postMode3D;
    const bool perspective = set_perspective;
    GR_3D_Set_Mode(false);
    GR_3D_Set_Depth(0.0f);
    g_InGUI_Zone = true;
    SetGuiView();
    ExecuteDrawEvent(&g_roomExtents, 8, EVENT_DRAW_GUI_BEGIN);
    ExecuteDrawEvent(&g_roomExtents, 8, EVENT_DRAW_GUI);
    ExecuteDrawEvent(&g_roomExtents, 8, EVENT_DRAW_GUI_END);
    g_InGUI_Zone = false;

    if (Cursor_Sprite >= 0)
        DrawCursor();
    GR_3D_Set_Mode(postMode3D);
    GR_D3D_Set_Perspective(perspective);
    Current_View = 0;
}

} // namespace

void Draw_Room()
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    const bool profile = g_bProfile;
    if (profile)
        g_Profiler.Push(6, 12);
    DrawFrame(room);
    if (profile)
        g_Profiler.Pop();
}

int CreateDefaultCamera()
{
    CCamera* camera = g_CM.CreateCamera();
    g_DefaultCameraID = camera ? camera->GetID() : -1;
    return g_DefaultCameraID;
}

void UpdateDefaultCamera(float x, float y, float w, float h, float angle)
{
    CCamera* camera = g_CM.GetCamera(g_DefaultCameraID);
    if (!camera)
        return;
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(w);
    camera->SetViewHeight(h);
    camera->SetViewAngle(angle);
    if (camera->Is2D())
        camera->Build2DView(x + w / 2, y + h / 2);
    else
        camera->Build3DView(x + w / 2, y + h / 2);
    g_CM.SetActiveCamera(g_DefaultCameraID);
    camera->ApplyMatrices();
}

void Draw_Room_SetSize()
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    int w = 0, h = 0;
    if (!room->m_enableViews) {
        w = room->m_width;
        h = room->m_height;
    } else {
        for (const CViewWZ* v : room->m_views)
            if (v && v->m_visible) {
                w = std::max(w, v->m_xport + v->m_wport);
                h = std::max(h, v->m_yport + v->m_hport);
            }
    }
    w = std::min(std::max(w, 8), Graphics_DisplayWidth());
    h = std::min(std::max(h, 8), Graphics_DisplayHeight());
    int cw, ch;
    GR_D3D_Get_Region(cw, ch);
    if (w != cw || h != ch)
        GR_D3D_Set_Region(w, h);
}

void RenderSurface_AspectAdjusted(int surface, int x, int y, int w, int h, bool keepAspect, bool, bool resetStates)
{
    Graphics::Flush();
    if (GR_Surface_Get_Texture(g_ApplicationSurface) < 0)
        return;
    const float sw = (float)GR_Surface_Get_Width(surface), sh = (float)GR_Surface_Get_Height(surface);
    // NOTE: the states switched off for the copy are put back afterwards; left off, they would
    // leave the GUI passes and every later frame drawing without blending.
    if (resetStates) {
        g_States.SaveStates();
        for (eRenderState state : {eRS_CullMode, eRS_ZEnable, eRS_Lighting, eRS_FogEnable, eRS_AlphaBlendEnable,
                                   eRS_AlphaTestEnable, eRS_StencilEnable})
            g_States.SetRenderState(state, 0);
    }
    float left = 0, top = 0, right = (float)w, bottom = (float)h;
    if (keepAspect && sw > 0 && sh > 0) {
        const float a = sw / sh;
        if ((float)w / a > (float)h) {
            left = ((float)w - a * (float)h) * 0.5f;
            right = left + a * (float)h;
        } else if ((float)w / a < (float)h) {
            top = ((float)h - (float)w * sh / sw) * 0.5f;
            bottom = top + (float)w * sh / sw;
        }
    }
    // An unscaled copy with the states switched off is the blit's exact work, and far cheaper.
    const bool oneToOne = left == 0.0f && top == 0.0f && right == sw && bottom == sh;
    if (!(resetStates && oneToOne &&
          Graphics::BlitTarget(GR_Texture_Get_Surface(GR_Surface_Get_Texture(surface)), (int)sw, (int)sh, x, y)))
        GR_Surface_DrawStretched(surface, (float)x + left, (float)y + top, right - left, bottom - top, 0xFFFFFF, 1.0f);
    Graphics::Flush();
    if (resetStates) {
        g_States.RestoreStates();
        g_States.Force();
    }
}

void CalcGUITransformMat(kzMatrix& guiToView, kzMatrix& screenToGui, float& sx, float& sy, float& ox, float& oy)
{
    guiToView = screenToGui = kzMatrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    int x0, y0, x1, y1;
    Get_FullScreenOffset(x0, y0, x1, y1);
    const float dw = (float)(x1 - x0), dh = (float)(y1 - y0);
    if (g_GUI_Maximise) {
        ox = (g_GUI_Xoffset == kGUIOffsetUnset ? 0.0f : g_GUI_Xoffset) - std::floor((float)g_DeviceWidth * 0.5f);
        oy = (g_GUI_Yoffset == kGUIOffsetUnset ? 0.0f : g_GUI_Yoffset) - std::floor((float)g_DeviceHeight * 0.5f);
        sx = g_GUI_X_Scale;
        sy = g_GUI_Y_Scale;
    } else {
        sx = g_GUI_Width == -1 ? 1.0f : dw / (float)g_GUI_Width;
        sy = g_GUI_Height == -1 ? 1.0f : dh / (float)g_GUI_Height;
        ox = -std::floor(dw * 0.5f);
        oy = -std::floor(dh * 0.5f);
    }
    for (int row = 0; row < 3; ++row) {
        guiToView.m[row * 4 + 0] *= sx;
        guiToView.m[row * 4 + 1] *= sy;
        screenToGui.m[row * 4 + 0] *= 1.0f / sx;
        screenToGui.m[row * 4 + 1] *= 1.0f / sy;
    }
    guiToView.m[12] += ox;
    guiToView.m[13] += oy;
    guiToView.m[14] += 1.0f;
    screenToGui.m[12] += -((float)g_DeviceWidth * 0.5f + ox) / sx;
    screenToGui.m[13] += -((float)g_DeviceHeight * 0.5f + oy) / sy;
    screenToGui.m[14] += -1.0f;
}

void Calc_GUI_Scale()
{
    kzMatrix guiToView;
    float sx, sy, ox, oy;
    CalcGUITransformMat(guiToView, g_ScreenToGUITransform, sx, sy, ox, oy);
    Graphics::SetMatrix(eMatrix_View, guiToView.m);
    const float hw = (float)g_DeviceWidth * 0.5f, hh = (float)g_DeviceHeight * 0.5f;
    // NOTE: a tiny scale or a far offset puts an edge past the int range (NaN for a scale of 0):
    // the edges saturate (NaN reads as 0) rather than convert out of range.
    g_roomExtents.left = KZDoubleToInt32Saturated(std::floor((-ox - hw) / sx));
    g_roomExtents.right = KZDoubleToInt32Saturated(std::ceil((hw - ox) / sx));
    g_roomExtents.top = KZDoubleToInt32Saturated(std::floor((-hh - oy) / sy));
    g_roomExtents.bottom = KZDoubleToInt32Saturated(std::ceil((hh - oy) / sy));
    DirtyRoomExtents();
}

void SetGuiView()
{
    GR_D3D_Set_View_Port(0, 0, g_DeviceWidth, g_DeviceHeight);
    kzMatrix projection;
    kzMatrix::OrthoLH(projection, (float)g_DeviceWidth, -(float)g_DeviceHeight * (float)g_RenderTargetActive, 1.0f,
                      32000.0f);
    Graphics::SetMatrix(eMatrix_Projection, projection.m);
    Calc_GUI_Scale();
}
