// The texture-page and texture chunks: every page becomes a texture, each texture-page entry's
// page index becomes that texture's id (-1 for a page that does not exist), and a page's image
// never reaches past the file.
#include "GameLoader.h"

#include "gameloop/TextureChunk.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <cstdio>

namespace {

std::string Hex(const std::vector<uint32_t>& words)
{
    std::string out;
    char b[3];
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) {
            snprintf(b, sizeof b, "%02x", (w >> (8 * i)) & 0xFF);
            out += b;
        }
    return out;
}

// A file with a "TPAG" chunk of two entries (naming pages 1 and 5) and a "TXTR" chunk of three
// pages (an image, none, an image), each chunk's offsets made absolute for where it lands.
std::vector<uint8_t> TextureFile(uint32_t tpag, uint32_t txtr)
{
    // TPAG body: count, two offsets, two 22-byte entries padded to 24.
    std::vector<uint32_t> pages = {2, tpag + 12, tpag + 36};
    for (uint32_t page : {1u, 5u}) {
        std::vector<uint32_t> entry(6, 0x00080008u); // x, y, w, h ... as pairs of 16-bit fields
        entry[5] = page;                             // byte 20: the page index, then padding
        pages.insert(pages.end(), entry.begin(), entry.end());
    }
    // TXTR body: count, three offsets, three records {flags, image}, two "RAW " images.
    std::vector<uint32_t> textures = {3, txtr + 16, txtr + 24, txtr + 32, 1, txtr + 40, 0, 0, 0, txtr + 60};
    for (int i = 0; i < 2; ++i)
        textures.insert(textures.end(), {0x20574152u, 1, 1, 0, 0xFF0000FFu});
    std::string json = R"({"header": {"projectName": "p"}, "extraChunks": [
        {"tag": "TPAG", "after": "GEN8", "hex": ")" + Hex(pages) + R"("},
        {"tag": "TXTR", "after": "OPTN", "hex": ")" + Hex(textures) + R"("}]})";
    return BuildGame(json);
}

class TextureChunk : public testing::Test {
protected:
    void TearDown() override { UnloadGame(); }
};

TEST_F(TextureChunk, PagesBecomeTexturesAndEntriesTakeTheirIds)
{
    // Build once to learn where the two chunks land, then with offsets made for there.
    SDataBuilderLayout layout;
    BuildGame(R"({"header": {"projectName": "p"}, "extraChunks": [
        {"tag": "TPAG", "after": "GEN8", "hex": ")" + std::string(60 * 2, '0') + R"("},
        {"tag": "TXTR", "after": "OPTN", "hex": ")" + std::string(80 * 2, '0') + R"("}]})",
              &layout);
    uint32_t tpag = DataBuilder_FindChunk(layout, "TPAG")->offset + 8;
    uint32_t txtr = DataBuilder_FindChunk(layout, "TXTR")->offset + 8;
    std::vector<uint8_t> bytes = TextureFile(tpag, txtr);
    ASSERT_EQ(bytes.size() % 4, 0u);

    testing::internal::CaptureStdout();
    bool loaded = LoadGame(bytes);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << out;
    EXPECT_EQ(out, "what!!!!\n") << "the entry naming page 5 of 3";
    ASSERT_EQ(g_KZTextureCount, 3);
    // Each image gets the bytes up to the end of its chunk, no more.
    const Texture* page0 = GR_Texture_Get_Surface(g_KZTextures[0]);
    ASSERT_NE(page0, nullptr);
    EXPECT_EQ(page0->m_pSource, g_pWADBaseAddress + txtr + 40);
    EXPECT_EQ(page0->m_SourceLength, 40u);
    EXPECT_EQ(page0->m_Width, 1);
    ASSERT_NE(GR_Texture_Get_Surface(g_KZTextures[1]), nullptr);
    EXPECT_EQ(GR_Texture_Get_Surface(g_KZTextures[1])->m_pSource, nullptr);
    ASSERT_NE(GR_Texture_Get_Surface(g_KZTextures[2]), nullptr);
    EXPECT_EQ(GR_Texture_Get_Surface(g_KZTextures[2])->m_SourceLength, 20u);
    // The entries in the loaded file: page 1 became its texture id, page 5 names no texture.
    EXPECT_EQ(WAD_Int(g_pWADBaseAddress + tpag + 12 + 20) & 0xFFFF, g_KZTextures[1] & 0xFFFF);
    EXPECT_EQ(WAD_Int(g_pWADBaseAddress + tpag + 36 + 20) & 0xFFFF, 0xFFFF);
}

} // namespace
