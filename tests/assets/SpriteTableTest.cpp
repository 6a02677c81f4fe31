// The sprite table: the "SPRT" chunk's slots and names, run-time adds that fail and give their
// slot back, deletes, duplicates and assigns, and URL adds completed by the async pass.
#include "ImageFiles.h"
#include "SpriteFile.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/MemoryManager.h"
#include "platform/HttpRequest.h"
#include "support/TestSaveArea.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Starts and ends with an empty table, so slot numbers and the names made from them are the same
// in whatever order the tests run.
class SpriteTable : public testing::Test {
protected:
    void SetUp() override { Sprite_Init(); }
    void TearDown() override { Sprite_Init(); }

    // Loads a chunk of sprites named by names (null: an empty slot).
    void LoadChunk(std::initializer_list<const char*> names)
    {
        // The offsets must lie together right after the count, so all slots are reserved as 0
        // before the first record is written. A null name leaves its 0 in place, which loads as an
        // empty slot.
        const uint32_t body = m_file.Word((uint32_t)names.size());
        for (size_t i = 0; i < names.size(); ++i)
            m_file.Word(0);
        int i = 0;
        for (const char* name : names) {
            if (name) {
                SpriteFields s;
                s.name = name;
                s.entries = {m_file.Entry(32, 32)};
                // Slot i sits behind the count, at body + 4 + 4 * i; for slot 2 that is body + 12.
                m_file.Patch(body + 4 + 4 * i, PutSprite(m_file, s, false));
            }
            ++i;
        }
        m_file.Load();
        // The chunk length covers the count and the offsets but not the records they point to: 16
        // bytes for three names.
        ASSERT_TRUE(Sprite_Load(m_file.At(body), 4 + 4 * (int)names.size(), m_file.At(0)));
    }

    // Loaded sprites point at page entries inside this file, so it is a member and outlives the
    // TearDown that empties the table.
    SpriteFile m_file;
};

TEST_F(SpriteTable, ChunkSlotsAndNames)
{
    LoadChunk({"spr_a", nullptr, "spr_b"});
    EXPECT_EQ(Sprite_Number(), 3);
    // An empty slot still takes up its number, so "spr_b" stays at 2 instead of moving down.
    EXPECT_TRUE(Sprite_Exists(0));
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_TRUE(Sprite_Exists(2));
    EXPECT_STREQ(Sprite_Name(1), "<undefined>");
    EXPECT_STREQ(Sprite_Name(2), "spr_b");
    EXPECT_STREQ(Sprite_Data(2)->m_pName, "spr_b");
    EXPECT_EQ(Sprite_Data(2)->m_index, 2);
    EXPECT_EQ(Sprite_Find("spr_a"), 0);
    EXPECT_EQ(Sprite_Find("spr_b"), 2);
    EXPECT_EQ(Sprite_Find("spr_c"), -1);
    // The valid indexes are 0 to 2; one past the end and a negative index both give null.
    EXPECT_EQ(Sprite_Data(3), nullptr);
    EXPECT_EQ(Sprite_Data(-1), nullptr);
}

TEST_F(SpriteTable, FailedAddsGiveTheirSlotAndNameBack)
{
    LoadChunk({"spr_a"});
    UseTestSaveArea("sprites_");
    // The length 12 is that of the text without its terminating zero. The file has to exist so
    // that the add gets past finding it and fails on decoding.
    ASSERT_TRUE(LoadSave::WriteFile("junk.png", "not an image", 12));
    EXPECT_EQ(Sprite_Add("missing.png", 1, false, true, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Number(), 1);
    EXPECT_EQ(Sprite_Add("junk.png", 1, false, true, false, true, 0, 0), -1) << "exists, does not load";
    EXPECT_EQ(Sprite_Number(), 1);
    EXPECT_EQ(Sprite_Find("__newsprite1"), -1) << "the failed add's name is gone";
    EXPECT_EQ(Sprite_Add_Alpha("junk.png", 1, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Add(nullptr, 1, false, true, false, true, 0, 0), -1);
    EXPECT_EQ(Sprite_Number(), 1);

    // After four failed adds the next sprite still gets slot 1 and the name made from that number.
    // A slot left behind would have moved it further up.
    const int next = Sprite_AddEmpty();
    EXPECT_EQ(next, 1);
    EXPECT_STREQ(Sprite_Name(next), "__newsprite1");
    EXPECT_EQ(Sprite_Find("__newsprite1"), 1);
    EXPECT_EQ(Sprite_Data(next)->m_numb, 0);
}

TEST_F(SpriteTable, DeletedSlotsStayAndRefillUnderANewName)
{
    LoadChunk({"spr_a", "spr_b"});
    // Deleting empties the slot without shortening the table, so other sprites keep their indexes.
    EXPECT_TRUE(Sprite_Delete(0));
    EXPECT_FALSE(Sprite_Delete(0)) << "already empty";
    EXPECT_FALSE(Sprite_Delete(2));
    EXPECT_EQ(Sprite_Number(), 2);
    EXPECT_EQ(Sprite_Find("spr_a"), -1);
    EXPECT_STREQ(Sprite_Name(0), "<undefined>");

    EXPECT_FALSE(Sprite_Assign(5, 1)) << "beyond the table";
    EXPECT_FALSE(Sprite_Assign(1, 0)) << "from an empty slot";
    // The refilled slot gets a name made from its own index, neither its old name nor the
    // source's. The index is not taken from the source either, although the frames are.
    EXPECT_TRUE(Sprite_Assign(0, 1));
    EXPECT_STREQ(Sprite_Name(0), "__newsprite0");
    EXPECT_EQ(Sprite_Find("__newsprite0"), 0);
    EXPECT_EQ(Sprite_Data(0)->m_width, 32);
    EXPECT_EQ(Sprite_Data(0)->m_index, 0);
    EXPECT_EQ(Sprite_Data(0)->m_ppTPE, Sprite_Data(1)->m_ppTPE) << "data-file entries are shared";

    // A sprite assigned to itself keeps what it has.
    EXPECT_TRUE(Sprite_Assign(1, 1));
    EXPECT_EQ(Sprite_Data(1)->m_numb, 1);
    EXPECT_NE(Sprite_Data(1)->m_ppTPE, nullptr);
}

TEST_F(SpriteTable, DuplicatesOfDataFileSpritesOutliveTheirSource)
{
    LoadChunk({"spr_a"});
    // Remembered before the delete, to compare the copy's entry with it once the source is gone.
    const KZTPageEntry* entry = Sprite_Data(0)->m_ppTPE[0];
    const int copy = Sprite_Duplicate(0);
    EXPECT_EQ(copy, 1);
    EXPECT_STREQ(Sprite_Name(copy), "__newsprite1");
    EXPECT_EQ(Sprite_Duplicate(7), -1);
    ASSERT_TRUE(Sprite_Delete(0));
    // The copy still draws from the file's entry.
    ASSERT_NE(Sprite_Data(copy)->m_ppTPE, nullptr);
    // The entry belongs to the data file and not to the source sprite, so deleting the source must
    // not invalidate it.
    EXPECT_EQ(Sprite_Data(copy)->m_ppTPE[0], entry);
    EXPECT_EQ(Sprite_Data(copy)->m_numb, 1);
}

// The URL adds: the slot exists at once and fills (or not) when the request completes.
class SpriteURL : public SpriteTable {
protected:
    void TearDown() override
    {
        // Requests a test left pending are removed under the lock that guards the list. Each is
        // unlinked first, then its cleanup callback runs while the request still exists, and then
        // it is deleted. The table is emptied last.
        DS_AutoMutex lock;
        while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
            g_pHttpHead = r->m_pNext;
            if (r->m_pCleanupCallback)
                r->m_pCleanupCallback(r);
            delete r;
        }
        SpriteTable::TearDown();
    }
    // Returns a value of the async result map as text. A missing key gives "<absent>", so it
    // cannot be mistaken for an empty value.
    static std::string Entry(int map, const char* key)
    {
        DS_AutoMutex lock;
        KZRValue k = Str(key);
        MapStore* e = GetDsMap(map)->Find(&k);
        return e ? TextOf(e->m_value) : "<absent>";
    }
};

TEST_F(SpriteURL, NotFoundLeavesTheSpriteEmpty)
{
    const char* url = "https://example.invalid/spr.png";
    const int index = Sprite_Add(url, 1, true, true, false, true, 0, 0);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(g_fHttpOutput);
    // Finishes the pending request by hand, without a network, and returns the result map, which
    // the test then has to destroy.
    const int map = CompleteRequest(url, 404, "Not Found");
    ASSERT_GE(map, 0);
    EXPECT_EQ(Entry(map, "http_status"), "404");
    EXPECT_EQ(Entry(map, "id"), "0");
    EXPECT_EQ(Entry(map, "filename"), url);
    // The status tells how the transfer went, not what the server answered: the 9 bytes of "Not
    // Found" arrived, so it is 0, and the 404 is found only in http_status.
    EXPECT_EQ(Entry(map, "status"), "0") << "bytes arrived";
    EXPECT_EQ(Sprite_Data(index)->m_numb, 0);
    DestroyDsMap(map);
}

TEST_F(SpriteURL, BodyThatDoesNotDecodeReportsFailure)
{
    const char* url = "http://example.invalid/spr.png";
    const int index = Sprite_Add(url, 1, true, true, false, true, 0, 0);
    // Two requests for the same URL are now pending, which is why CompleteRequest is called twice
    // below.
    EXPECT_FALSE(Sprite_Replace(index, url, 1, true, true, false, true, 0, 0)) << "a URL replace answers later";
    testing::internal::CaptureStdout();
    // The body starts with the first four bytes of the PNG signature but holds no image, so the
    // transfer succeeds and the decoding fails.
    const int map = CompleteRequest(url, 200, "\x89PNG but not really");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Entry(map, "status"), "-1");
    EXPECT_NE(out.find("Failed to decode data in Sprite_Add http://example.invalid/spr.png"), std::string::npos)
        << out;
    DestroyDsMap(map);
    // The remaining request ends with no HTTP status and an empty body, so here the transfer
    // itself counts as failed.
    const int second = CompleteRequest(url, 0, "");
    EXPECT_EQ(Entry(second, "status"), "-1") << "nothing received";
    DestroyDsMap(second);
    EXPECT_EQ(Sprite_Data(index)->m_numb, 0);
}

} // namespace
