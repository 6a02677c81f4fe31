// The running room's layers per step: each layer's offsets move by its speeds, and its
// background, sprite and tilemap elements animate.

#include "rooms/Room.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Layer.h"

#include <cmath>

// The sprite kind whose frames are poses of a skeleton: it counts as one frame here.
constexpr int SKELETON_SPRITE = 2;

int _GetSpriteFrames(int sprite)
{
    const CSprite* s = Sprite_Data(sprite);
    if (!s)
        return 0;
    return s->m_kind == SKELETON_SPRITE ? 1 : s->m_numb;
}

namespace {

// Advances an element's frame by its speed (frames per step, or per second at the game's
// rate) and brings it back into the sprite's frames: one correction per step, not a modulo.
void AnimateFrame(float& frame, float speed, int speedType, int sprite, double fps)
{
    if (speedType == 1)
        frame += speed;
    else if (fps != 0.0)
        frame += (float)(speed / fps);
    const float n = (float)_GetSpriteFrames(sprite);
    if (n > frame) {
        if (frame < 0.0f)
            frame += n;
    } else {
        frame -= n;
    }
}

// Moves a tilemap's animation on by one step of the tile set's frame time.
void AnimateTilemap(CLayerTilemapElement* tilemap, double fps)
{
    const CBackground* tileset = Background_Data(tilemap->m_tilesetIndex);
    // NOTE: a tile set that does not animate leaves the frame alone (no division by zero).
    if (!tileset || tileset->m_framesPerTile == 0 || tileset->m_frameTime == 0 || fps == 0.0)
        return;
    tilemap->m_frame = fmodf(tilemap->m_frame + 1000000.0f / ((float)tileset->m_frameTime * (float)fps),
                             (float)tileset->m_framesPerTile);
}

} // namespace

void CRoom::UpdateLayers()
{
    if (!g_isTolvar)
        return;
    for (CLayer* layer = m_Layers.m_pFirst; layer; layer = layer->m_pNext) {
        const double fps = g_GameTimer.GetFPS();
        layer->m_xoffset += layer->m_hspeed;
        layer->m_yoffset += layer->m_vspeed;
        if (layer->m_elements.m_animatedCount == 0)
            continue;
        for (CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext) {
            if (e->m_type == eLayerElementType_Background) {
                if (CBackWZ2* b = static_cast<CLayerBackgroundElement*>(e)->m_pBackground)
                    AnimateFrame(b->m_imageIndex, b->m_imageSpeed, b->m_speedType, b->m_index, fps);
            } else if (e->m_type == eLayerElementType_Sprite) {
                auto* s = static_cast<CLayerSpriteElement*>(e);
                AnimateFrame(s->m_imageIndex, s->m_imageSpeed, s->m_speedType, s->m_spriteIndex, fps);
            } else if (e->m_type == eLayerElementType_Instance) {
                // Deactivated instances' elements are kept at the tail: nothing after them moves.
                const CInstance* inst = static_cast<CLayerInstanceElement*>(e)->m_pInstance;
                if (inst && inst->i_deactivated)
                    break;
            } else if (e->m_type == eLayerElementType_Tilemap) {
                AnimateTilemap(static_cast<CLayerTilemapElement*>(e), fps);
            }
        }
    }
}

