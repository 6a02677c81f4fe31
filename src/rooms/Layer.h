// Layers of the new-format rooms and their elements. A layer has a depth and an ordered list
// of elements of seven kinds (backgrounds, instances, legacy tile groups, sprites, tilemaps,
// particle systems, single tiles); drawing walks a layer's elements from the head. Layers and
// elements come from the layer manager's pools and go back to them when removed, so every
// type here has a default state that "reset" restores.
#pragma once

#include "core/LinkedList.h"
#include "core/OrderedSubList.h"
#include "core/Timing.h"
#include "rooms/Room.h"

#include <cstdint>

class CInstance;
class CLayer;
class IBuffer;

// Element kinds; the numbers are part of the script interface.
enum eLayerElementType : int32_t {
    eLayerElementType_Undefined = 0,
    eLayerElementType_Background = 1,
    eLayerElementType_Instance = 2,
    eLayerElementType_OldTilemap = 3,
    eLayerElementType_Sprite = 4,
    eLayerElementType_Tilemap = 5,
    eLayerElementType_ParticleSystem = 6,
    eLayerElementType_Tile = 7,
};

// The part common to every element kind.
class CLayerElementBase {
public:
    int32_t m_type;
    int32_t m_id = -1;              // unique over the run; -1 in the pool
    bool m_runtimeBuilt = false;    // run-time data has been built
    const char* m_pName = nullptr;  // not owned: the data file's text, or the layer's name
    CLayer* m_pLayer = nullptr;     // the layer that holds it
    CLayerElementBase* m_pNext = nullptr; // towards the tail of the layer's list
    CLayerElementBase* m_pPrev = nullptr;
    SSubLink<CLayerElementBase> m_drawLink; // in the layer's list of elements to draw

protected:
    explicit CLayerElementBase(eLayerElementType type) : m_type(type) {}
};

namespace LayerElement_Detail {
inline CLayerElementBase* Next(const CLayerElementBase* e) { return e->m_pNext; }
inline CLayerElementBase* Prev(const CLayerElementBase* e) { return e->m_pPrev; }
} // namespace LayerElement_Detail

// A layer's elements, with the count of those of a kind the step animates (all but instances),
// so that the step passes a layer of instances alone without walking it, and the elements that
// drawing visits (m_draws, in list order): every element of another kind, and the elements of
// instances that draw (a sprite or a draw event) or are deactivated (where drawing the layer
// stops). The list is changed only through these members; an element keeps its kind while it is
// linked. An instance's element is brought up to date by RefreshDraw when that changes.
class CLayerElementList : public LinkedList<CLayerElementBase> {
public:
    using DrawList = COrderedSubList<CLayerElementBase, &CLayerElementBase::m_drawLink, LayerElement_Detail::Next,
                                     LayerElement_Detail::Prev>;

    int m_animatedCount = 0;
    DrawList m_draws;
    uint64_t m_changes = 0;          // counts every change of the links
    int64_t m_drawEventsVersion = -2; // the objects' handlers m_draws was made for
    int64_t m_drawEpoch = -1;         // see Instance_RefreshDrawn

    void AddHead(CLayerElementBase* node) { InsertBefore(node, m_pFirst); }
    void AddTail(CLayerElementBase* node) { InsertAfter(node, m_pLast); }
    void InsertBefore(CLayerElementBase* node, CLayerElementBase* before)
    {
        InsertAfter(node, before ? Prev(before) : m_pLast);
    }
    void InsertAfter(CLayerElementBase* node, CLayerElementBase* after)
    {
        LinkedList::InsertAfter(node, after);
        m_animatedCount += Animated(node);
        ++m_changes;
        if (Drawn(node))
            m_draws.Join(node);
    }
    void Remove(CLayerElementBase* node)
    {
        m_draws.Leave(node);
        LinkedList::Remove(node);
        m_animatedCount -= Animated(node);
        ++m_changes;
    }
    void Clear()
    {
        m_draws.Clear();
        LinkedList::Clear();
        m_animatedCount = 0;
        ++m_changes;
    }
    // Brings a linked element's place in m_draws up to date.
    void RefreshDraw(CLayerElementBase* node)
    {
        if (Drawn(node))
            m_draws.Join(node);
        else
            m_draws.Leave(node);
    }
    // Makes m_draws again when it is stale or the objects' handlers changed since it was made.
    void PrepareDraws();
    // True when drawing visits the element (see the class).
    static bool Drawn(const CLayerElementBase* node);

private:
    static int Animated(const CLayerElementBase* node) { return node->m_type != eLayerElementType_Instance; }
};

// The data of a background element (a memory-manager block owned by its element; made
// zero-filled).
struct CBackWZ2 {
    bool m_visible;
    bool m_foreground;
    int32_t m_index;        // the sprite drawn
    bool m_htiled;
    bool m_vtiled;
    float m_xscale;
    float m_yscale;
    uint32_t m_colour;      // blend colour 0x00BBGGRR
    float m_alpha;
    float m_imageIndex;
    float m_imageSpeed;
    int32_t m_speedType;    // 1: frames per step, else frames per second

    // A new zero-filled record; null when memory ran out.
    static CBackWZ2* Create();
    // Writes the saved background record.
    void Serialise(IBuffer* buffer) const;
    // Reads the saved background record; false when the buffer ran out.
    bool DeSerialise(IBuffer* buffer);
};

class CLayerBackgroundElement : public CLayerElementBase {
public:
    CLayerBackgroundElement() : CLayerElementBase(eLayerElementType_Background) {}
    CBackWZ2* m_pBackground = nullptr; // owned
};

class CLayerInstanceElement : public CLayerElementBase {
public:
    CLayerInstanceElement() : CLayerElementBase(eLayerElementType_Instance) {}
    int32_t m_instanceID = -1;
    CInstance* m_pInstance = nullptr; // set while bound
};

// The stored tile records of a legacy tile element: a count and that many record pointers,
// in one memory-manager block that also holds the records.
struct SStoredTileList {
    int32_t m_count;
    const SRoomStoredTile** m_ppTiles;

    // An owned block holding copies of the n records; null for n <= 0 or when memory ran out.
    static SStoredTileList* Create(const SRoomStoredTile* const* records, int32_t n);
};

// Up to 32 legacy tiles, a block of a legacy tile element's tiles.
constexpr int TILE_SLAB_SIZE = 32;
struct CTileSlab {
    RTile m_tiles[TILE_SLAB_SIZE];
    int32_t m_used = 0;
    CTileSlab* m_pNext = nullptr;
    CTileSlab* m_pPrev = nullptr;
};

class CLayerOldTilemapElement : public CLayerElementBase {
public:
    CLayerOldTilemapElement() : CLayerElementBase(eLayerElementType_OldTilemap) {}
    SStoredTileList* m_pTileRecords = nullptr; // owned
    int32_t m_numTiles = 0;
    LinkedList<CTileSlab> m_slabs;             // ceil(m_numTiles / 32) slabs once built
};

class CLayerSpriteElement : public CLayerElementBase {
public:
    CLayerSpriteElement() : CLayerElementBase(eLayerElementType_Sprite) {}
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    int32_t m_speedType = 0;
    float m_xscale = 1.0f;
    float m_yscale = 1.0f;
    float m_angle = 0.0f;
    uint32_t m_colour = 0xFFFFFFFF;
    float m_alpha = 1.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
};

class CLayerTilemapElement : public CLayerElementBase {
public:
    CLayerTilemapElement() : CLayerElementBase(eLayerElementType_Tilemap) {}
    int32_t m_tilesetIndex = -1; // a background resource used as a tile set
    float m_x = 0.0f;
    float m_y = 0.0f;
    int32_t m_width = 0;         // in cells
    int32_t m_height = 0;
    float m_frame = 0.0f;        // animation frame
    uint32_t* m_pTiles = nullptr; // width x height cells, row after row; owned unless in the data file
    uint32_t m_mask = 0x7FFFFFFF;
};

class CLayerParticleElement : public CLayerElementBase {
public:
    CLayerParticleElement() : CLayerElementBase(eLayerElementType_ParticleSystem) {}
    int32_t m_systemID = -1;
};

class CLayerTileElement : public CLayerElementBase {
public:
    CLayerTileElement() : CLayerElementBase(eLayerElementType_Tile) {}
    bool m_visible = false;
    int32_t m_index = -1;     // the sprite drawn
    float m_x = 0.0f;
    float m_y = 0.0f;
    int32_t m_width = 0;
    int32_t m_height = 0;
    float m_xscale = 1.0f;
    float m_yscale = 1.0f;
    float m_reserved = 0.0f;  // kept and saved, not drawn
    uint32_t m_colour = 0xFFFFFFFF;
    float m_alpha = 1.0f;
    int32_t m_left = 0;       // source rectangle (left, top, width, height) in the sprite
    int32_t m_top = 0;
};

class CLayer {
public:
    CLayer() = default;
    // Frees the name unless it lies inside the data file.
    ~CLayer() { FreeName(); }
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Back to the state of a pooled layer (the name freed as by the destructor).
    void Reset();
    // Frees an owned name; the name becomes null.
    void FreeName();
    // Writes the saved layer record (its background, tilemap, sprite and tile elements).
    void Serialize(IBuffer* buffer);

    int32_t m_id = -1;
    int32_t m_depth = 0;      // greater is farther back
    float m_xoffset = 0.0f;   // added to every element's position when drawn
    float m_yoffset = 0.0f;
    float m_hspeed = 0.0f;    // added to the offsets each step
    float m_vspeed = 0.0f;
    bool m_visible = true;
    bool m_dynamic = false;   // made by the manager for a depth
    const char* m_pName = nullptr; // inside the data file, or an owned copy
    int32_t m_beginScript = -1;
    int32_t m_endScript = -1;
    int32_t m_shader = -1;
    CTimingSource m_timer;    // the layer's clock (real clock)
    CLayerElementList m_elements;
    CLayer* m_pNext = nullptr;
    CLayer* m_pPrev = nullptr;
};
