// Atlases: pages and regions with their sizes and texture coordinates, the page hook once per
// page with the page's path, a rotated region, and malformed texts refused with their line.
#include "SkeletonFixture.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The hooks below are plain function pointers with no argument for user data, so what they record
// and serve has to live in globals shared by the tests of this file.
std::vector<std::string> g_texturePaths;
std::map<std::string, std::string> g_files;

// Numbers the pages by the count after the push, so the first page gets 1 and not 0, which would
// look the same as an unset null pointer.
void RecordTexture(spAtlasPage* page, const char* path)
{
    g_texturePaths.push_back(path);
    page->rendererObject = (void*)(g_texturePaths.size());
}

// Stands in for the disk: a path missing from the map gives null and leaves the length untouched.
char* ReadFromMap(const char* path, int* length)
{
    const auto it = g_files.find(path);
    if (it == g_files.end())
        return nullptr;
    *length = (int)it->second.size();
    // A fresh heap copy, so the bytes handed out don't depend on the map's own storage; no
    // terminator is added, so the length alone marks their end.
    char* bytes = (char*)malloc(it->second.size());
    memcpy(bytes, it->second.data(), it->second.size());
    return bytes;
}

class AtlasHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_texturePaths.clear();
        g_files.clear();
        _spAtlasPage_createTexture = RecordTexture;
        _spUtil_readFile = ReadFromMap;
    }
    void TearDown() override
    {
        _spAtlasPage_createTexture = savedCreate;
        _spUtil_readFile = savedRead;
    }
    // These initialisers run when the fixture is constructed, before SetUp replaces the hooks, so
    // they hold the former functions. The hooks are process-wide: without the restore in TearDown,
    // later tests would go on using the recording ones.
    void (*savedCreate)(spAtlasPage*, const char*) = _spAtlasPage_createTexture;
    char* (*savedRead)(const char*, int*) = _spUtil_readFile;
};

TEST_F(AtlasHooks, PagesAndRegionsWithSizesCoordinatesAndOneTexturePerPage)
{
    g_files["art/hero.atlas"] = kSkeletonAtlas;
    spAtlas* atlas = spAtlas_createFromFile("art/hero.atlas", nullptr);
    ASSERT_NE(atlas, nullptr) << spAtlas_getError();
    // The hook gets the atlas file's directory joined to the page name, while the page itself
    // keeps the bare name.
    EXPECT_EQ(g_texturePaths, (std::vector<std::string>{"art/body.png", "art/extra.png"}));

    ASSERT_EQ(atlas->pagesCount, 2);
    const spAtlasPage* body = atlas->pages[0];
    const spAtlasPage* extra = atlas->pages[1];
    EXPECT_STREQ(body->name, "body.png");
    EXPECT_EQ(body->width, 64);
    EXPECT_EQ(body->height, 32);
    EXPECT_STREQ(body->format, "RGBA8888");
    EXPECT_EQ(body->minFilter, SP_ATLAS_LINEAR);
    EXPECT_EQ(body->uWrap, SP_ATLAS_CLAMP);
    EXPECT_EQ(body->rendererObject, (void*)1);
    EXPECT_EQ(extra->magFilter, SP_ATLAS_NEAREST);
    EXPECT_EQ(extra->vWrap, SP_ATLAS_REPEAT);
    EXPECT_EQ(extra->rendererObject, (void*)2);

    ASSERT_EQ(atlas->regionsCount, 3);
    const spAtlasRegion* mesh = spAtlas_findRegion(atlas, "mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->page, body);
    EXPECT_EQ(mesh->x, 16);
    EXPECT_EQ(mesh->width, 16);
    EXPECT_EQ(mesh->originalHeight, 16);
    EXPECT_FALSE(mesh->rotate);
    // Pixels over page size: u is 16 / 64 and u2 is (16 + 16) / 64; the page is 32 high, so v2 is
    // 16 / 32.
    EXPECT_FLOAT_EQ(mesh->u, 0.25f);
    EXPECT_FLOAT_EQ(mesh->v, 0.0f);
    EXPECT_FLOAT_EQ(mesh->u2, 0.5f);
    EXPECT_FLOAT_EQ(mesh->v2, 0.5f);

    // A rotated 8 x 16 region lies on its page 16 wide and 8 high.
    const spAtlasRegion* turned = spAtlas_findRegion(atlas, "turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->page, extra);
    EXPECT_TRUE(turned->rotate);
    EXPECT_EQ(turned->index, 2);
    // From pixel 8, 4 on a 32 x 32 page, the swapped sides give 8 + 16 = 24 and 4 + 8 = 12.
    EXPECT_FLOAT_EQ(turned->u, 8.0f / 32);
    EXPECT_FLOAT_EQ(turned->v, 4.0f / 32);
    EXPECT_FLOAT_EQ(turned->u2, 24.0f / 32);
    EXPECT_FLOAT_EQ(turned->v2, 12.0f / 32);
    spAtlas_dispose(atlas);
}

TEST_F(AtlasHooks, MalformedTextsAreRefusedNamingTheLine)
{
    // Lines count from 1. A missing size belongs to no single line, so that text names the page
    // instead.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"a.png\nsize: 64\n", "line 2: bad page field \"size: 64\""},
        {"a.png\nsize: 8, 8\nr\n  xy: 1, one\n", "line 4: bad region field \"xy: 1, one\""},
        {"a.png\nsize: 8, 8\nr\n  rotate: maybe\n", "line 4: bad region field"},
        {"a.png\nsize: 8, 8\nr\n  sparkle: 1\n", "line 4: bad region field \"sparkle: 1\""},
        {"a.png\nformat: RGBA8888\nr\n", "page \"a.png\" has no size"},
        {"size: 8, 8\n", "line 1: a field outside any page"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spAtlas_create(c.text, (int)strlen(c.text), "", nullptr), nullptr) << c.text;
        EXPECT_THAT(spAtlas_getError(), HasSubstr(c.error)) << c.text;
    }
    // SetUp emptied the map, so this read fails in the hook, before there is any text to parse.
    EXPECT_EQ(spAtlas_createFromFile("missing.atlas", nullptr), nullptr);
    EXPECT_THAT(spAtlas_getError(), HasSubstr("cannot read the atlas file \"missing.atlas\""));
}

} // namespace
