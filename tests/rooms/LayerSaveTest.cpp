// Saved layers: a layer's record and its background, tilemap, sprite and tile elements come
// back with new element ids and no names; a record cut short or holding impossible counts is
// refused and changes nothing.
#include "LayerFixtures.h"
#include "SavedBytes.h"

#include "containers/Buffer.h"
#include "gameloop/Instance.h"

#include <cstring>
#include <memory>
#include <utility>

namespace {

// Saves from the fixture's room and restores into a second, empty one, so that what the restored
// room holds can only have come from the record.
class LayerSave : public LayerWorld {
protected:
    // A layer with one element of each saved kind and an instance, written to m_saved.
    CLayer* SaveOne()
    {
        // Made as a dynamic layer, so that flag is part of what must come back.
        CLayer* layer = CLayerManager::AddDynamicLayer(&m_room, 40);
        layer->m_xoffset = 1.5f;
        layer->m_vspeed = -2.0f;
        layer->m_visible = false;
        layer->m_beginScript = 3;
        layer->m_endScript = 4;
        layer->m_shader = 5;

        CLayerBackgroundElement* b = CLayerManager::GetNewBackgroundElement();
        // The element points to a separate background object, which has to exist before its values
        // can be set.
        b->m_pBackground = CBackWZ2::Create();
        *b->m_pBackground = {true, false, 2, true, false, 10.0f, 15.0f, 0x123456, 0.5f, 1.0f, 0.25f, 1};
        b->m_pName = "back";
        CLayerTilemapElement* t = CLayerManager::GetNewTilemapElement();
        t->m_tilesetIndex = 6;
        t->m_x = 8.0f;
        t->m_width = 2;
        t->m_height = 2;
        t->m_frame = 1.0f;
        // 16 bytes: 2 x 2 cells of four bytes each. The cell values include one with all bits set,
        // so that a lossy trip through the buffer would show.
        t->m_pTiles = (uint32_t*)MemoryManager::Alloc(16, __FILE__, __LINE__, false);
        const uint32_t cells[] = {1, 0x10000002, 3, 0xFFFFFFFF};
        memcpy(t->m_pTiles, cells, sizeof cells);
        t->m_mask = 0x0007FFFF;
        CLayerSpriteElement* s = CLayerManager::GetNewSpriteElement();
        s->m_spriteIndex = 7;
        s->m_imageIndex = 3.0f; // not saved
        s->m_colour = 0xFF00FF00;
        s->m_angle = 90.0f;
        s->m_y = -4.0f;
        CLayerTileElement* tile = CLayerManager::GetNewTileElement();
        tile->m_visible = true;
        tile->m_index = 8;
        tile->m_reserved = 2.5f;
        tile->m_colour = 0x80FFFFFF;
        tile->m_top = 9;
        // The kinds are added in the same order the record groups them. The true asks for runtime
        // data, so the record is written from built elements.
        for (CLayerElementBase* e : std::initializer_list<CLayerElementBase*>{b, t, s, tile})
            CLayerManager::AddNewElement(&m_room, layer, e, true);
        // The instance sits on the layer while it is written, which lets the tests show that the
        // record leaves it out.
        m_room.AddInstance(0, 0, layer, MakeObject());
        layer->Serialize(&m_saved);
        return layer;
    }
    // The saved bytes (or the first `size` of them) in a buffer of their own, at position 0.
    std::unique_ptr<IBuffer> Saved(int size = -1) const { return SavedCopy(m_saved, size); }

    // Starts at 16 bytes and grows as the record is written.
    Buffer_Standard m_saved{16, eBuffer_Format_Grow, 1};
    CRoom m_restored;
};

TEST_F(LayerSave, ALayerAndItsSavedElementsRoundTripWithNewIdsAndNoNames)
{
    CLayer* saved = SaveOne();
    // Taken after saving, so restored elements must have ids from here on and cannot repeat one of
    // the originals.
    const int lastId = CLayerManager::m_CurrentElementID;
    auto in = Saved();
    ASSERT_TRUE(CLayerManager::DeSerializeLayer(&m_restored, in.get()));
    // The reader must use up exactly what the writer produced; a leftover would shift whatever is
    // read next from the same buffer.
    EXPECT_EQ(in->Remaining(), 0);

    ASSERT_EQ(m_restored.m_Layers.m_Count, 1);
    CLayer* layer = m_restored.m_Layers.m_pFirst;
    // The layer keeps its saved id, unlike its elements.
    EXPECT_EQ(layer->m_id, saved->m_id);
    EXPECT_EQ(layer->m_depth, 40);
    EXPECT_TRUE(layer->m_dynamic);
    EXPECT_FALSE(layer->m_visible);
    EXPECT_FLOAT_EQ(layer->m_xoffset, 1.5f);
    EXPECT_FLOAT_EQ(layer->m_vspeed, -2.0f);
    EXPECT_EQ(layer->m_beginScript, 3);
    EXPECT_EQ(layer->m_endScript, 4);
    EXPECT_EQ(layer->m_shader, 5);
    EXPECT_EQ(layer->m_pName, nullptr);
    // Read as groups (backgrounds, tilemaps, sprites, tiles), each added at the head; the
    // instance is not part of the record.
    EXPECT_EQ(Elements(layer), "k7 k4 k5 k1");
    for (CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext) {
        EXPECT_GE(e->m_id, lastId);
        EXPECT_EQ(e->m_pName, nullptr);
        EXPECT_EQ(m_restored.m_ElementLookup.Find(e->m_id)[0], e);
        EXPECT_FALSE(e->m_runtimeBuilt) << "not the running room";
    }

    // The casts from here on depend on the order just checked: background at the tail, the tilemap
    // before it, the sprite after the head and the tile at the head.
    const auto* b = static_cast<CLayerBackgroundElement*>(layer->m_elements.m_pLast)->m_pBackground;
    EXPECT_TRUE(b->m_visible && b->m_htiled && !b->m_vtiled);
    EXPECT_EQ(b->m_index, 2);
    EXPECT_FLOAT_EQ(b->m_yscale, 15.0f);
    EXPECT_EQ(b->m_colour, 0x123456u);
    EXPECT_FLOAT_EQ(b->m_imageSpeed, 0.25f);
    EXPECT_EQ(b->m_speedType, 1);
    const auto* t = static_cast<CLayerTilemapElement*>(layer->m_elements.m_pLast->m_pPrev);
    EXPECT_EQ(t->m_tilesetIndex, 6);
    EXPECT_FLOAT_EQ(t->m_x, 8.0f);
    EXPECT_FLOAT_EQ(t->m_frame, 1.0f);
    // Asserted because the checks below index the cells up to 3.
    ASSERT_EQ(t->m_width * t->m_height, 4);
    EXPECT_EQ(t->m_pTiles[1], 0x10000002u);
    EXPECT_EQ(t->m_pTiles[3], 0xFFFFFFFFu);
    EXPECT_EQ(t->m_mask, 0x0007FFFFu);
    const auto* s = static_cast<CLayerSpriteElement*>(layer->m_elements.m_pFirst->m_pNext);
    EXPECT_EQ(s->m_spriteIndex, 7);
    EXPECT_EQ(s->m_colour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(s->m_angle, 90.0f);
    EXPECT_FLOAT_EQ(s->m_y, -4.0f);
    EXPECT_FLOAT_EQ(s->m_imageIndex, 0.0f) << "the frame is not saved";
    const auto* tile = static_cast<CLayerTileElement*>(layer->m_elements.m_pFirst);
    EXPECT_TRUE(tile->m_visible);
    EXPECT_EQ(tile->m_index, 8);
    EXPECT_FLOAT_EQ(tile->m_reserved, 2.5f);
    EXPECT_EQ(tile->m_colour, 0x80FFFFFFu);
    EXPECT_EQ(tile->m_top, 9);

    // Layers made afterwards are numbered past the restored one.
    CLayerManager::m_CurrentLayerID = 0;
    // The layer counter has just been set back to 0, so reading the record must lift it past the
    // saved id. Without that, a later layer could get an id already in use.
    auto again = Saved();
    CRoom other;
    ASSERT_TRUE(CLayerManager::DeSerializeLayer(&other, again.get()));
    EXPECT_EQ(CLayerManager::AddLayer(&other, 0, nullptr)->m_id, saved->m_id + 1);
}

TEST_F(LayerSave, ATilemapWithoutCellsWritesAndReadsNone)
{
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    CLayerTilemapElement* t = CLayerManager::GetNewTilemapElement();
    // The width stays 0, so a height of 5 still makes 0 x 5 = 0 cells.
    t->m_height = 5;
    CLayerManager::AddNewElement(&m_room, layer, t, false);
    layer->Serialize(&m_saved);
    // 11 layer words, 4 counts, and the tilemap's 6 words and mask.
    EXPECT_EQ(m_saved.m_UsedSize, (11 + 4 + 7) * 4);
    auto in = Saved();
    ASSERT_TRUE(CLayerManager::DeSerializeLayer(&m_restored, in.get()));
    const auto* read = static_cast<CLayerTilemapElement*>(m_restored.m_Layers.m_pFirst->m_elements.m_pFirst);
    EXPECT_EQ(read->m_width, 0);
    EXPECT_EQ(read->m_pTiles, nullptr);
}

TEST_F(LayerSave, ARecordCutShortOrWithImpossibleCountsChangesNothing)
{
    SaveOne();
    const int full = m_saved.m_UsedSize;
    const int poolBefore = CLayerManager::m_LayerPool.Count();
    // One byte short, ten words short, the layer's 11 words without any element count, and less
    // than one word.
    for (int size : {full - 1, full - 4 * 10, 4 * 11, 3}) {
        auto in = Saved(size);
        EXPECT_FALSE(CLayerManager::DeSerializeLayer(&m_restored, in.get())) << size;
    }
    // The background count (word 12) made huge, then negative; the tilemap width made huge.
    const std::pair<int, int> corrupt[] = {{11, 0x7FFFFFFF}, {11, -1}, {11 + 1 + 12 + 1 + 3, 0x40000000}};
    for (auto [word, value] : corrupt) {
        auto in = Saved();
        RValue v;
        RV_SetReal(&v, value);
        // Poke takes a byte offset, hence four times the word, and writes over the value in place,
        // so the record keeps its length.
        in->Poke(4 * word, eBuffer_S32, &v);
        EXPECT_FALSE(CLayerManager::DeSerializeLayer(&m_restored, in.get())) << word;
    }
    // The attempts share one room, so a layer or element left behind by any of them would show in
    // these counts.
    EXPECT_EQ(m_restored.m_Layers.m_Count, 0);
    EXPECT_EQ(m_restored.m_LayerLookup.GetCount(), 0);
    EXPECT_EQ(m_restored.m_ElementLookup.GetCount(), 0);
    EXPECT_EQ(CLayerManager::m_LayerPool.Count(), poolBefore) << "every layer went back to the pool";
}

} // namespace
