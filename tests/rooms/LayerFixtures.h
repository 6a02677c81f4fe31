// Fixtures of the layer tests: a new-format game world with a running room (unit tests of the
// layer manager), builder games whose rooms see hand-made sprites (end-to-end tests), and
// readers that spell out a layer's elements.
#pragma once

#include "gameloop/GameWorld.h"
#include "gameloop/RunningGame.h"
#include "support/TestSprites.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "platform/DataFile.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomTable.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A layer's elements from the head: a sprite or background element by its name, an instance
// element by its instance id less 100000 (with "*" while its instance is deactivated), others
// by their kind, e.g. "A B 1 2*".
inline std::string Elements(const CLayer* layer)
{
    std::string out;
    for (const CLayerElementBase* e = layer ? layer->m_elements.m_pFirst : nullptr; e; e = e->m_pNext) {
        out += out.empty() ? "" : " ";
        if (e->m_type == eLayerElementType_Instance) {
            const auto* ie = static_cast<const CLayerInstanceElement*>(e);
            out += std::to_string(ie->m_instanceID - 100000);
            if (ie->m_pInstance && ie->m_pInstance->i_deactivated)
                out += "*";
        } else {
            out += e->m_pName ? e->m_pName : "k" + std::to_string(e->m_type);
        }
    }
    return out;
}

// The room's layers from the head by name, or by depth for unnamed ones ("d-3").
inline std::string Layers(CRoom* room)
{
    std::string out;
    for (const CLayer* l = room->m_Layers.m_pFirst; l; l = l->m_pNext)
        out += (out.empty() ? "" : " ") + (l->m_pName ? std::string(l->m_pName) : "d" + std::to_string(l->m_depth));
    return out;
}

// The game world in the new format; the layer ids start afresh.
class LayerWorld : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_isTolvar = true;
        CLayerManager::m_CurrentLayerID = CLayerManager::m_LayerIDWatermark = 0;
    }
    void TearDown() override
    {
        CLayerManager::CleanRoomLayerRuntimeData(&m_room);
        GameWorld::TearDown();
        CLayerManager::CleanRoomLayers(&m_room);
        g_isTolvar = false;
        Sprite_Init();
        Background_Init();
    }
};

// A builder game run frame by frame.
class LayerGame : public RunningGame {
protected:
    void SetUp() override { CLayerManager::m_CurrentLayerID = CLayerManager::m_LayerIDWatermark = 0; }

    // Loads a description whose rooms see the sprites made by makeSprites.
    // TODO(sprites): the builder writes no sprites yet: the sprites are made after the load and
    // the rooms read again; then they become the description's own.
    void LoadWithSprites(const std::string& json, const std::function<void()>& makeSprites)
    {
        Load(json, [&] {
            makeSprites();
            for (uint32_t pos = 8; pos + 8 <= (uint32_t)g_GameFileLength;) {
                const uint8_t* head = g_pGameFileBuffer + pos;
                const int32_t size = WAD_Int(head + 4);
                if (memcmp(head, "ROOM", 4) == 0) {
                    ASSERT_TRUE(Room_Load(head + 8, size, g_pGameFileBuffer));
                }
                pos += 8 + (uint32_t)size;
            }
        });
    }
};
