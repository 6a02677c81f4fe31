// Layer drawing: DrawRoomLayers walks the running room's layers from the tail of its list (the
// deepest) to the head, each at its own vertex depth (or the forced one) with its shader and
// begin and end scripts, and draws its elements in list order. Elements of deactivated
// instances are kept at the tail of a layer, so the walk of a layer ends at the first of them.
// The walk goes through the layer's elements to draw (CLayerElementList::m_draws), passing the
// instances that draw nothing without touching them.

#include "rooms/LayerDraw.h"

#include "assets/Sprite.h"
#include "core/RValue.h"
#include "render/Draw3D.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "particles/ParticleDraw.h"
#include "render/Display.h"
#include "render/RenderStateManager.h"
#include "render/Shader.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "rooms/Layer.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"
#include "rooms/TilemapDraw.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// True when the rectangle from (x, y) of size (w × xscale, h × yscale) meets the area.
bool MeetsArea(const tagKZRECT* area, float x, float y, float w, float h, float xscale, float yscale)
{
    const float x2 = x + w * xscale, y2 = y + h * yscale;
    return std::max(x, x2) >= (float)area->left && std::min(x, x2) <= (float)area->right &&
           std::max(y, y2) >= (float)area->top && std::min(y, y2) <= (float)area->bottom;
}

// A tile of a legacy tile element or a tile element: part of frame 0 of its sprite.
void DrawSpriteTile(const tagKZRECT* area, const CLayer* layer, int sprite, float x, float y, int left, int top,
                    int width, int height, float xscale, float yscale, uint32_t colour, float alpha)
{
    CSprite* s = Sprite_Data(sprite);
    if (!s || !MeetsArea(area, x, y, (float)width, (float)height, xscale, yscale))
        return;
    s->DrawPart(0, (float)left, (float)top, (float)width, (float)height, layer->m_xoffset + x, layer->m_yoffset + y,
                xscale, yscale, colour, alpha);
}

// Fills the whole target: one strip over clip space with identity matrices and culling off.
void FillTarget(uint32_t colour)
{
    float saved[3][16];
    for (eMatrix m : {eMatrix_World, eMatrix_View, eMatrix_Projection})
        memcpy(saved[m], Graphics::m_CurrentMatrix[m].m, sizeof(saved[m]));
    g_States.SaveStates();
    for (eMatrix m : {eMatrix_World, eMatrix_View, eMatrix_Projection})
        Graphics::SetMatrix(m, kIdentityMatrix);
    g_States.SetRenderState(eRS_CullMode, 0);
    if (auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleStrip, nullptr, sizeof(SVertex_NoTex), 4)) {
        v[0] = {-1.0f, -1.0f, 1.0f, colour};
        v[1] = {-1.0f, 1.0f, 1.0f, colour};
        v[2] = {1.0f, -1.0f, 1.0f, colour};
        v[3] = {1.0f, 1.0f, 1.0f, colour};
    }
    Graphics::Flush();
    g_States.RestoreStates();
    for (eMatrix m : {eMatrix_World, eMatrix_View, eMatrix_Projection})
        Graphics::SetMatrix(m, saved[m]);
}

void DrawSpriteElement(const CLayer* layer, const CLayerSpriteElement* e)
{
    if (CSprite* s = Sprite_Data(e->m_spriteIndex))
        s->Draw(KZDoubleToInt32(e->m_imageIndex), layer->m_xoffset + e->m_x, layer->m_yoffset + e->m_y, e->m_xscale,
                e->m_yscale, e->m_angle, e->m_colour, e->m_alpha);
}

// Draws one element; false when the walk of its layer ends there (a deactivated instance).
bool DrawElement(tagKZRECT* area, CLayer* layer, CLayerElementBase* e)
{
    // NOTE: before the graphics start (headless runs) only instances' draw events run.
    if (!g_GraphicsInitialised && e->m_type != eLayerElementType_Instance)
        return true;
    switch (e->m_type) {
    case eLayerElementType_Background:
        DrawLayerBackgroundElement(area, layer, static_cast<CLayerBackgroundElement*>(e));
        break;
    case eLayerElementType_Instance: {
        CInstance* inst = static_cast<CLayerInstanceElement*>(e)->m_pInstance;
        if (!inst)
            break;
        if (inst->i_deactivated)
            return false;
        DrawInstance(inst, false);
        break;
    }
    case eLayerElementType_OldTilemap:
        DrawLayerOldTilemapElement(area, layer, static_cast<CLayerOldTilemapElement*>(e));
        break;
    case eLayerElementType_Sprite:
        DrawSpriteElement(layer, static_cast<CLayerSpriteElement*>(e));
        break;
    case eLayerElementType_Tilemap:
        DrawLayerTilemapElement(area, layer, static_cast<CLayerTilemapElement*>(e), 0.0f, 0.0f, 0.0f);
        break;
    case eLayerElementType_Tile:
        DrawLayerTileElement(area, layer, static_cast<CLayerTileElement*>(e));
        break;
    case eLayerElementType_ParticleSystem:
        ParticleSystem_AutoDraw(static_cast<CLayerParticleElement*>(e)->m_systemID);
        break;
    default:
        break;
    }
    return true;
}

// Draws the layer's elements in list order; stops at the first deactivated instance. The
// elements drawing would pass (instances that draw nothing) are not visited.
void DrawLayerElements(tagKZRECT* area, CLayer* layer)
{
    CLayerElementList& list = layer->m_elements;
    list.PrepareDraws();
    for (CLayerElementBase* e = list.m_draws.m_pFirst; e;) {
        CLayerElementBase* next = CLayerElementList::DrawList::Next(e);
        const uint64_t changes = list.m_changes, drawChanges = list.m_draws.m_changes;
        if (!DrawElement(area, layer, e))
            return;
        // NOTE: once a draw changed the elements (a draw event making or moving instances,
        // changing a sprite), the rest of the walk goes as a walk of every element would: on
        // from the element's neighbour as it is now.
        if (list.m_changes != changes || list.m_draws.m_changes != drawChanges) {
            for (e = e->m_pNext; e; e = e->m_pNext)
                if (!DrawElement(area, layer, e))
                    return;
            return;
        }
        e = next;
    }
}

} // namespace

namespace {
// Changed when an instance's element could not be brought up to date: every layer's list of
// elements to draw is made again before it is drawn.
int64_t s_drawEpoch = 0;
} // namespace

bool CLayerElementList::Drawn(const CLayerElementBase* node)
{
    if (node->m_type != eLayerElementType_Instance)
        return true;
    CInstance* inst = static_cast<const CLayerInstanceElement*>(node)->m_pInstance;
    if (!inst)
        return false;
    inst->i_drawn = Instance_DrawnOnLayer(inst);
    return inst->i_drawn;
}

void CLayerElementList::PrepareDraws()
{
    if (!m_draws.m_stale && m_drawEventsVersion == g_ObjectEventsVersion && m_drawEpoch == s_drawEpoch)
        return;
    m_draws.Rebuild(m_pFirst, Drawn);
    m_drawEventsVersion = g_ObjectEventsVersion;
    m_drawEpoch = s_drawEpoch;
}

void Instance_RefreshDrawn(CInstance* inst)
{
    if (!inst->i_onlayer || Instance_DrawnOnLayer(inst) == inst->i_drawn)
        return;
    CLayerInstanceElement** found = Run_Room ? Run_Room->m_InstanceElementLookup.Find(inst->i_id) : nullptr;
    CLayerInstanceElement* element = found ? *found : nullptr;
    if (element && element->m_pInstance == inst && element->m_pLayer) {
        element->m_pLayer->m_elements.RefreshDraw(element);
        return;
    }
    // NOTE: an instance bound in a room that is not running: its layer's list is made again.
    inst->i_drawn = !inst->i_drawn;
    ++s_drawEpoch;
}

void DrawRoomLayers(tagKZRECT* area)
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    for (CLayer* layer = room->m_Layers.m_pLast; layer; layer = layer->m_pPrev) {
        if (!layer->m_visible)
            continue;
        GR_3D_Set_Depth(CLayerManager::m_ForceDepth ? (float)CLayerManager::m_ForcedDepth : (float)layer->m_depth);
        const bool shader = layer->m_shader != -1;
        if (shader)
            F_Shader_Set(layer->m_shader);
        ExecuteLayerScript(layer->m_id, layer->m_beginScript, 8, EVENT_DRAW_NORMAL);
        DrawLayerElements(area, layer);
        ExecuteLayerScript(layer->m_id, layer->m_endScript, 8, EVENT_DRAW_NORMAL);
        if (shader)
            F_Shader_Reset();
    }
    Graphics::Flush();
}

void DrawLayerBackgroundElement(tagKZRECT* area, CLayer* layer, CLayerBackgroundElement* element)
{
    const CBackWZ2* b = element->m_pBackground;
    if (!b || !b->m_visible)
        return;
    if (CSprite* s = Sprite_Data(b->m_index)) {
        s->DrawTiled(KZDoubleToInt32(b->m_imageIndex), layer->m_xoffset, layer->m_yoffset, b->m_xscale, b->m_yscale,
                     b->m_htiled, b->m_vtiled, (float)area->left, (float)area->top, (float)(area->right - area->left),
                     (float)(area->bottom - area->top), b->m_colour, b->m_alpha);
        return;
    }
    const int alpha = (int)std::clamp<int64_t>(KZDoubleToInt64((double)(b->m_alpha * 255.0f)), 0, 255);
    FillTarget((uint32_t)alpha << 24 | (b->m_colour & 0xFFFFFF));
}

void DrawLayerOldTilemapElement(tagKZRECT* area, CLayer* layer, CLayerOldTilemapElement* element)
{
    for (const CTileSlab* slab = element->m_slabs.m_pFirst; slab; slab = slab->m_pNext)
        for (int i = 0; i < slab->m_used && i < TILE_SLAB_SIZE; ++i) {
            const RTile& t = slab->m_tiles[i];
            if (t.visible)
                DrawSpriteTile(area, layer, t.index, t.x, t.y, t.xo, t.yo, t.w, t.h, t.xscale, t.yscale, t.blend,
                               t.alpha);
        }
}

void DrawLayerTileElement(tagKZRECT* area, CLayer* layer, CLayerTileElement* e)
{
    if (e->m_visible)
        DrawSpriteTile(area, layer, e->m_index, e->m_x, e->m_y, e->m_left, e->m_top, e->m_width, e->m_height,
                       e->m_xscale, e->m_yscale, e->m_colour, e->m_alpha);
}
