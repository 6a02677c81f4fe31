// Backgrounds from the "BGND" chunk of files made by the builder: empty slots, untrimmed sizes,
// tile sets read only in the new format from version 2 (a misaligned tile table copied into
// aligned storage), and malformed records refused. Then the table at run time with image files
// in the save area and the bundle: adds, replaces that keep their image when the file does not
// decode, deletes whose ids are never reused, the oversized image placeholder, and URL loads
// completed by hand.
#include "gameloop/GameLoader.h"

#include "ImageFiles.h"
#include "assets/Background.h"
#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "render/Bitmap32.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Builds the JSON object of one image, its pixels as a single run of eight hex digits each, row by
// row. A pixel takes the border colour when it lies within margin pixels of an edge, so margin 0
// fills the whole image with the inside colour. With 8 x 6 and margin 1, 24 of the 48 pixels are
// inside, a 6 x 4 block.
std::string Hex(int w, int h, const char* inside, const char* border, int margin)
{
    std::string hex;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            hex += x < margin || y < margin || x >= w - margin || y >= h - margin ? border : inside;
    return R"({"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "rgba": ")" + hex +
           "\"}";
}

// "bg_tiles": an 8 x 4 image with a tile set of three two-frame tiles; an empty slot;
// "bg_trim": an 8 x 6 image whose one-pixel border is transparent (stored trimmed), with a
// version-1 tile block.
std::string Description(bool newFormat)
{
    // The flag is the sole difference between the two descriptions, so a test that flips it sees
    // the effect of the format alone. The first tile set lists count x framesPerTile = 3 x 2 = 6
    // table entries; the block of bg_trim names version 1 explicitly.
    return std::string(R"({"header": {"projectName": "p", "newFormat": )") + (newFormat ? "true" : "false") +
           R"(}, "backgrounds": [
        {"name": "bg_tiles", "image": )" + Hex(8, 4, "ff0000ff", "ff0000ff", 0) + R"(,
         "tileSet": {"tileWidth": 4, "tileHeight": 4, "borderX": 1, "borderY": 2, "columns": 2,
                     "framesPerTile": 2, "count": 3, "frameTime": 250000, "tiles": [0, 1, 1, 0, 2, 3]}},
        null,
        {"name": "bg_trim", "transparent": true, "image": )" + Hex(8, 6, "00ff00ff", "00000000", 1) + R"(,
         "tileSet": {"version": 1, "tileWidth": 2, "tileHeight": 2, "columns": 4, "count": 1, "tiles": [5]}}]})";
}

class BackgroundChunk : public testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops halfway does not leave its game loaded
    // for the next one.
    void TearDown() override { UnloadGame(); }
};

TEST_F(BackgroundChunk, SlotsSizesAndTileSets)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(Description(true)), out)) << out;
    // The empty slot counts: a null entry keeps its index, which is why bg_trim is found at 2 and
    // not at 1.
    ASSERT_EQ(Background_Number(), 3);
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_EQ(Background_Data(1), nullptr);
    EXPECT_STREQ(Background_Name(1), "<undefined>");
    EXPECT_STREQ(Background_Name(2), "bg_trim");
    EXPECT_EQ(Background_Find("bg_trim"), 2);
    EXPECT_EQ(Background_Find("nothing"), -1);

    const CBackground* tiles = Background_Data(0);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->m_tileWidth, 4);
    EXPECT_EQ(tiles->m_tileHeight, 4);
    EXPECT_EQ(tiles->m_borderX, 1);
    EXPECT_EQ(tiles->m_borderY, 2);
    EXPECT_EQ(tiles->m_tileColumns, 2);
    EXPECT_EQ(tiles->m_framesPerTile, 2);
    EXPECT_EQ(tiles->m_tileCount, 3);
    EXPECT_EQ(tiles->m_frameTime, 250000);
    ASSERT_NE(tiles->m_pTileTable, nullptr);
    // The table is flat, with the frames of a tile side by side: entry tile * framesPerTile +
    // frame. Tile 2 therefore starts at 2 * 2 = 4, and the last two values of the description, 2
    // and 3, are its two frames.
    EXPECT_EQ(tiles->m_pTileTable[4], 2u);
    EXPECT_EQ(tiles->m_pTileTable[5], 3u);

    const CBackground* trim = Background_Data(2);
    ASSERT_NE(trim->m_pTPE, nullptr);
    EXPECT_FALSE(trim->m_localTPE) << "the entry stays in the file";
    // The transparent border takes one pixel off each side, 8 - 2 = 6, while GetWidth below must
    // still give the full 8.
    EXPECT_EQ(trim->m_pTPE->w, 6) << "stored trimmed";
    EXPECT_EQ(trim->GetWidth(), 8) << "the entry's untrimmed size";
    EXPECT_EQ(trim->GetHeight(), 6);
    EXPECT_TRUE(trim->GetTransparent());
    EXPECT_EQ(trim->m_pBitmap, nullptr);
    EXPECT_EQ(trim->m_texture, -1);
    EXPECT_EQ(trim->m_tileWidth, 0) << "a version-1 block is not read";
    EXPECT_EQ(trim->m_tileCount, 0);
    EXPECT_EQ(trim->m_pTileTable, nullptr);
}

TEST_F(BackgroundChunk, TheOlderFormatReadsNoTileSet)
{
    // The description still holds both tile sets here, so the zeros below show that the loader
    // skipped the block and not that there was none to read. The image itself loads as before.
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(Description(false)), out)) << out;
    const CBackground* tiles = Background_Data(0);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->GetWidth(), 8);
    for (int32_t field : {tiles->m_tileWidth, tiles->m_tileHeight, tiles->m_borderX, tiles->m_borderY,
                          tiles->m_tileColumns, tiles->m_framesPerTile, tiles->m_tileCount})
        EXPECT_EQ(field, 0);
    EXPECT_EQ(tiles->m_frameTime, 0);
    EXPECT_EQ(tiles->m_pTileTable, nullptr);
}

TEST_F(BackgroundChunk, AMisalignedTileTableIsReadIntoAlignedStorage)
{
    // The first record moved one byte on with its first two tiles: its table no longer lies on a
    // word boundary. Read in place, the word reads below would be misaligned.
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(Description(true), &layout);
    // The name is the first field of the record, so its offset serves as the start of the record.
    const uint32_t record = FieldAt(layout, "BGND[0].name");
    // The record's fixed part plus two tiles of two frames at four bytes each, 16 bytes of table.
    // Moved on by one, this runs one byte into the entries of the third tile, which is why the
    // count drops to 2 below.
    const uint32_t kept = sizeof(KZBackground) + 2 * 2 * 4;
    // Source and destination overlap in all but one byte, so this has to be memmove. It also has
    // to come before the count is patched: that write goes to the record's new place, and a later
    // move would overwrite it.
    memmove(&bytes[record + 1], &bytes[record], kept);
    // The chunk's slot holds the offset of the record and must follow it to the new place.
    SetImageWord(bytes, FieldAt(layout, "BGND[0]"), record + 1);
    SetImageWord(bytes, record + 1 + offsetof(KZBackground, tileCount), 2);
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    const CBackground* tiles = Background_Data(0);
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->m_tileCount, 2);
    ASSERT_EQ(tiles->m_framesPerTile, 2);
    ASSERT_NE(tiles->m_pTileTable, nullptr);
    EXPECT_EQ((uintptr_t)tiles->m_pTileTable % alignof(uint32_t), 0u);
    const uint32_t expected[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tiles->m_pTileTable[i], expected[i]) << i;
}

TEST_F(BackgroundChunk, MalformedRecordsAreRefused)
{
    SDataBuilderLayout layout;
    const std::vector<uint8_t> bytes = BuildGame(Description(true), &layout);
    // Each case overwrites one word of a good file. The first two sizes run far past its end:
    // 0x01000000 tiles x 2 frames x 4 bytes is 128 MiB, and 3 tiles x 0x00800000 frames x 4 bytes
    // is 96 MiB. 0xFFFFFFFF reads as -1 in a signed count. The records are 0 and 2 because slot 1
    // is empty.
    const struct {
        const char* field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"BGND[0].tileCount", 0x01000000, "background 0: the tile table runs past the end of the file"},
        {"BGND[0].framesPerTile", 0x00800000, "background 0: the tile table runs past the end of the file"},
        {"BGND[0].tileCount", 0xFFFFFFFF, "background 0: a tile count is negative"},
        {"BGND[2].entry", 0x7FFFFFF0, "background 2: the texture-page entry lies outside the file"},
        {"BGND[2].name", 0x7FFFFFF0, "background 2: bad name offset"},
    };
    for (const auto& c : cases) {
        ExpectPatchedLoadFails(bytes, layout, c.field, c.value, c.message);
        // A refused file must leave no backgrounds behind, not even those read before the bad
        // record: in the last two cases background 0 is sound.
        EXPECT_EQ(Background_Number(), 0) << c.field;
        // Clears up between cases; TearDown would do so after the last one alone.
        UnloadGame();
    }
}

// Run-time backgrounds on the headless context, with files in a save area of the test's own.
class BackgroundFiles : public GLTest {
protected:
    void SetUp() override
    {
        // The GL context comes first, since the texture resources and the backgrounds are built on
        // it; TearDown takes them down in the opposite order.
        GLTest::SetUp();
        InitTextureResources();
        m_save = UseTestSaveArea("bg_");
        Background_Init();
    }
    void TearDown() override
    {
        DS_AutoMutex lock;
        // URL requests still queued are released here. The head moves on before the request is
        // deleted, as its next pointer is gone afterwards, and the cleanup callback runs while the
        // request still exists.
        while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
            g_pHttpHead = r->m_pNext;
            r->m_pCleanupCallback(r);
            delete r;
        }
        FINALIZE_Background();
        FreeTextureResources();
        GLTest::TearDown();
    }
    std::string m_save;
};

// Alpha is the top byte of a pixel word and red the lowest, so 0xFF0000FF is opaque red.
constexpr uint32_t kGreen = 0xFF00FF00, kRed = 0xFF0000FF;

TEST_F(BackgroundFiles, AnImageBeyondTheMaximumTextureSizeBecomesRed)
{
    WritePNG(m_save + "wide.png", MakePicture(4096, 2, [](int, int) { return kGreen; }));
    const int saved = MAX_TEXTURE_SIZE;
    // Lowered so that a 4096-pixel image is too wide whatever the real limit. The limit is put
    // back and the capture ended before the first ASSERT, which could otherwise leave the test
    // with both still changed.
    MAX_TEXTURE_SIZE = 2048;
    testing::internal::CaptureStdout();
    const int id = Background_Add("wide.png", false, false, true);
    const std::string out = testing::internal::GetCapturedStdout();
    MAX_TEXTURE_SIZE = saved;
    ASSERT_EQ(id, 0);
    EXPECT_NE(out.find("Error creating background: image width or height exceeds maximum texture size of 2048\n"),
              std::string::npos)
        << out;
    const CBackground* b = Background_Data(id);
    // The width is cut to the limit while the height, which fits, stays 2. The source was all
    // green, so red in the first and the last pixel shows that the content was replaced, not
    // cropped.
    EXPECT_EQ(b->GetWidth(), 2048);
    EXPECT_EQ(b->GetHeight(), 2);
    ASSERT_NE(b->m_pBitmap, nullptr);
    EXPECT_EQ(b->m_pBitmap->GetWidth(), 2048);
    EXPECT_EQ(b->m_pBitmap->Pixels()[0], kRed);
    EXPECT_EQ(b->m_pBitmap->Pixels()[2048 * 2 - 1], kRed);
}

TEST_F(BackgroundFiles, AddsReplacesAndDeletes)
{
    WritePNG(m_save + "pic.png", MakePicture(3, 2, [](int x, int) { return x == 0 ? kRed : kGreen; }));
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(m_save + "junk.png") << "not an image";
    const std::string bundle = m_save + "bundle/";
    std::filesystem::create_directories(bundle);
    WritePNG(bundle + "bundled.png", MakePicture(5, 1, [](int, int) { return kGreen; }));

    const int a = Background_Add("pic.png", false, false, true);
    ASSERT_EQ(a, 0);
    const CBackground* pic = Background_Data(a);
    EXPECT_EQ(pic->GetWidth(), 3);
    EXPECT_STREQ(Background_Name(a), "__newbackground0");
    // A background added at run time has its own texture-page entry, unlike one loaded from a game
    // file, whose entry stays in the file.
    ASSERT_TRUE(pic->m_localTPE);
    EXPECT_EQ(pic->m_pTPE->texture, pic->m_texture);
    EXPECT_EQ(pic->m_pBitmap->Pixels()[0], kRed);

    EXPECT_EQ(Background_Add("missing.png", false, false, true), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Background_Add("junk.png", false, false, true), -1) << "an undecodable file gives its slot back";
    EXPECT_EQ(Background_Add_Alpha("junk.png", true), -1);
    // The replace keeps the old image, and its entry a live texture.
    EXPECT_EQ(Background_Replace(a, "junk.png", false, false, true), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Failed to decode background data in "), std::string::npos) << out;
    // Neither failed add left a slot behind, so the next add gets id 1.
    EXPECT_EQ(Background_Number(), 1);
    EXPECT_EQ(pic->GetWidth(), 3);
    EXPECT_TRUE(GR_Texture_Exists(pic->m_pTPE->texture));
    EXPECT_EQ(Background_Replace(a, "missing.png", false, false, true), 0);
    EXPECT_EQ(Background_Replace(7, "pic.png", false, false, true), 0);

    // bundled.png lies in the bundle folder and not at the top of the save area, so the add has to
    // find it through the bundle root. The root is then set to the assets folder beside the
    // running executable, before an ASSERT can end the test.
    LoadSave::SetBundleRoot(bundle.c_str());
    const int b = Background_Add_Alpha("bundled.png", true);
    LoadSave::SetBundleRoot((std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/assets/").c_str());
    ASSERT_EQ(b, 1);
    EXPECT_EQ(Background_Data(b)->GetWidth(), 5);

    EXPECT_TRUE(Background_Delete(a));
    EXPECT_FALSE(Background_Delete(a));
    EXPECT_EQ(Background_AddEmpty(), 2) << "a deleted id is not handed out again";
    EXPECT_EQ(Background_Find("__newbackground0"), -1);
    // A deleted id is not handed out by an add, but a replace may still fill its slot.
    EXPECT_EQ(Background_Replace_Alpha(a, "pic.png", true), 1);
    EXPECT_STREQ(Background_Name(a), "__newbackground0") << "a refilled slot is named again";
    EXPECT_EQ(Background_Find("__newbackground0"), a);
    EXPECT_FALSE(Background_Assign(9, b));
    EXPECT_FALSE(Background_Assign(b, 9));
    // The left column of the 3 x 2 picture is red, so the bottom-left colour is red and pixel 0
    // loses its alpha, while the green pixel 1 stays as it was.
    EXPECT_EQ(Background_Data(a)->m_pBitmap->Pixels()[0] >> 24, 0u) << "the bottom-left colour is removed";
    EXPECT_EQ(Background_Data(a)->m_pBitmap->Pixels()[1], kGreen);
    // The destination comes first: slot 2, empty until now, receives the image of a, with a
    // texture of its own.
    EXPECT_TRUE(Background_Assign(2, a));
    EXPECT_EQ(Background_Data(2)->m_pBitmap->Pixels()[1], kGreen);
    EXPECT_NE(Background_Data(2)->m_texture, Background_Data(a)->m_texture);
}

TEST_F(BackgroundFiles, URLLoadsCompleteLater)
{
    const char* url = "https://example.invalid/bg.png";
    const int id = Background_Add(url, false, false, true);
    ASSERT_EQ(id, 0) << "the id comes at once";
    EXPECT_EQ(Background_Data(id)->GetWidth(), 0);

    // Reads one entry of a result map as text, under the lock. A missing key gives "<absent>", so
    // a failed check prints that instead of following a null pointer.
    auto entry = [](int map, const char* key) {
        DS_AutoMutex lock;
        KZRValue k = Str(key);
        MapStore* e = GetDsMap(map)->Find(&k);
        return e ? TextOf(e->m_value) : std::string("<absent>");
    };
    // Stands in for the network: it finishes the pending request for this URL with the given HTTP
    // status and body, and returns the result map, which the test destroys.
    int map = CompleteRequest(url, 200, "");
    ASSERT_GE(map, 0);
    EXPECT_EQ(entry(map, "status"), "-1") << "nothing received";
    EXPECT_EQ(entry(map, "id"), "0");
    EXPECT_EQ(entry(map, "filename"), url);
    EXPECT_EQ(entry(map, "http_status"), "200");
    EXPECT_EQ(Background_Data(id)->GetWidth(), 0);
    DestroyDsMap(map);

    EXPECT_EQ(Background_Replace(id, url, false, false, true), 0) << "a URL replace answers later";
    map = CompleteRequest(url, 404, "Not Found");
    // A status of 0 does not mean that an image arrived: an error page with a body reports 0 too,
    // and http_status is what tells them apart.
    EXPECT_EQ(entry(map, "status"), "0");
    EXPECT_EQ(Background_Data(id)->GetWidth(), 0) << "not decoded without status 200";
    DestroyDsMap(map);

    const std::vector<uint8_t> png = EncodePNG(MakePicture(2, 2, [](int, int) { return kGreen; }));
    Background_Replace(id, url, false, false, true);
    // The body is built from a pair of iterators because PNG data contains zero bytes, at which a
    // C string would end.
    map = CompleteRequest(url, 200, std::string(png.begin(), png.end()));
    EXPECT_EQ(entry(map, "status"), "0");
    EXPECT_EQ(Background_Data(id)->GetWidth(), 2);
    DestroyDsMap(map);

    Background_Replace(id, url, false, false, true);
    testing::internal::CaptureStdout();
    // Begins with the first four bytes of the PNG signature, but the rest is plain text, so with
    // HTTP status 200 the decoder is tried and fails.
    map = CompleteRequest(url, 200, "\x89PNG but not really");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to decode background data in " + std::string(url)),
              std::string::npos);
    EXPECT_EQ(entry(map, "status"), "-1") << "a body that does not decode";
    DestroyDsMap(map);
}

} // namespace
