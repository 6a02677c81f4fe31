// The legacy passes of a room without layers: the background slots tiled over the area, then
// the room's tiles, instances and particle systems from the deepest to the nearest, then the
// foreground slots. The cheapest pass that covers what the room holds is chosen: instances
// alone, instances and particle systems, or the full merge with the tiles (sorted by
// descending depth beforehand).

#include "assets/Background.h"
#include "render/Draw3D.h"
#include "gameloop/Instance.h"
#include "particles/ParticleDraw.h"
#include "render/VertexBatcher.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomInstanceWalk.h"

#include <algorithm>

namespace {

// At or below this a particle depth query found none.
constexpr float kNoParticleDepth = -100000000.0f;
constexpr float kMaxItemDepth = 11000.0f;

void DrawSlots(CRoom* room, const tagKZRECT* area, bool foreground)
{
    for (const CBackWZ* slot : room->m_backgrounds) {
        if (!slot || !slot->m_visible || slot->m_foreground != foreground)
            continue;
        if (CBackground* b = Background_Data(slot->m_index))
            b->DrawTiled(slot->m_x, slot->m_y, slot->m_xscale, slot->m_yscale, slot->m_htiled, slot->m_vtiled,
                         (float)area->left, (float)area->top, (float)(area->right - area->left),
                         (float)(area->bottom - area->top), slot->m_colour, slot->m_alpha);
    }
}

bool IsDrawn(const CInstance* inst) { return !inst->i_marked && !inst->i_deactivated && inst->i_visible; }

// The next instance to draw from inst toward the head of the active list (inst included).
CInstance* NextDrawn(CInstance* inst)
{
    while (inst && !IsDrawn(inst))
        inst = inst->i_prev;
    return inst;
}

void DrawInstancesOnly(CRoom* room)
{
    RoomWalk_Backward(room->m_Active, [](CInstance* inst) {
        if (GR_3DMode)
            GR_3D_Set_Depth(std::min(inst->i_depth, kMaxItemDepth));
        if (DrawInstance_Draws(inst))
            DrawInstance(inst, true);
    });
}

void DrawInstancesParticlesOnly(CRoom* room)
{
    float particles = ParticleSystem_LargestDepth();
    RoomWalk_Backward(room->m_Active, [&particles](CInstance* inst) {
        for (; particles > kNoParticleDepth && particles > inst->i_depth;
             particles = ParticleSystem_NextDepth(particles))
            ParticleSystem_DrawDepth(particles);
        if (GR_3DMode)
            GR_3D_Set_Depth(std::min(inst->i_depth, kMaxItemDepth));
        if (DrawInstance_Draws(inst))
            DrawInstance(inst, false);
    });
    for (; particles > kNoParticleDepth; particles = ParticleSystem_NextDepth(particles))
        ParticleSystem_DrawDepth(particles);
}

void DrawTile(const RTile& t, const tagKZRECT* area)
{
    CBackground* b = Background_Data(t.index);
    if (!b)
        return;
    const float x2 = t.x + (float)t.w * t.xscale, y2 = t.y + (float)t.h * t.yscale;
    if (std::max(t.x, x2) < (float)area->left || std::min(t.x, x2) > (float)area->right ||
        std::max(t.y, y2) < (float)area->top || std::min(t.y, y2) > (float)area->bottom)
        return;
    b->DrawPart((float)t.xo, (float)t.yo, (float)t.w, (float)t.h, t.x, t.y, t.xscale, t.yscale, t.blend, t.alpha);
}

// Tiles, instances and particle systems merged by depth, the deepest first; at equal depth the
// instance goes first, then the particles, then the tile.
void DoSlowDrawRoom(CRoom* room, const tagKZRECT* area)
{
    const RTile* tiles = room->m_tiles.m_pItems;
    const int tileCount = room->m_tiles.m_count;
    int tile = 0;
    auto nextTile = [&] {
        while (tile < tileCount && !tiles[tile].visible)
            ++tile;
    };
    nextTile();
    CInstance* inst = NextDrawn(room->m_Active.m_pLast);
    float particles = ParticleSystem_LargestDepth();
    for (;;) {
        const bool haveTile = tile < tileCount, haveParticles = particles > kNoParticleDepth;
        if (!haveTile && !inst && !haveParticles)
            break;
        if (haveParticles && (!inst || particles > inst->i_depth) && (!haveTile || particles >= tiles[tile].depth)) {
            GR_3D_Set_Depth(std::min(particles, kMaxItemDepth));
            ParticleSystem_DrawDepth(particles);
            particles = ParticleSystem_NextDepth(particles);
        } else if (haveTile && (!inst || tiles[tile].depth > inst->i_depth)) {
            GR_3D_Set_Depth(std::min(tiles[tile].depth, kMaxItemDepth));
            DrawTile(tiles[tile], area);
            ++tile;
            nextTile();
        } else {
            CInstance* prev = inst->i_prev;
            GR_3D_Set_Depth(std::min(inst->i_depth, kMaxItemDepth));
            DrawInstance(inst, false);
            inst = NextDrawn(prev);
        }
    }
    Graphics::Flush();
}

} // namespace

void DrawLegacyRoom(CRoom* room, const tagKZRECT* area)
{
    GR_3D_Set_Depth(12000.0f);
    DrawSlots(room, area, false);
    const bool instances = room->m_Active.m_pFirst != nullptr;
    if (room->m_tiles.m_count > 0)
        DoSlowDrawRoom(room, area);
    else if (instances && ParticleSystem_LargestDepth() > kParticleNoDepth)
        DrawInstancesParticlesOnly(room);
    else if (instances)
        DrawInstancesOnly(room);
    else
        DoSlowDrawRoom(room, area);
    GR_3D_Set_Depth(-12000.0f);
    DrawSlots(room, area, true);
    GR_3D_Set_Depth(-13000.0f);
}
