// Builder games with a skeleton sprite, run headless: the sprite loads from its record with the
// lists of its data, from ".json" files through sprite_add, or without data from a bad record;
// instances animate with image_index and receive the update and animation events with their
// event_data map; attachments come from sprite frames; instance_copy keeps the skeleton; the
// collision outlines draw; and the collision functions test the posed bounding polygons.
#include "SkeletonHero.h"

#include "drawing/TileSurfaceGame.h"

#include "assets/Sprite.h"
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/TextureTable.h"
#include "support/TestSaveArea.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

namespace {

using testing::HasSubstr;

// A call's result as a number (booleans included); NaN for anything else.
double Real(const char* name, const SArgs& args = {}, CInstance* self = nullptr)
{
    // Callers compare the result with EXPECT_EQ. NaN equals nothing, itself included, so a text or
    // undefined result fails the comparison instead of passing as 0.
    KZRValue r = Invoke(name, args, self);
    const int kind = RV_Kind(&r);
    return kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64 ? REAL_RValue(&r)
                                                                                                 : NAN;
}

// Each test gets its own save area and a folder beside it with the hero's files. Game() names
// those files by path, so they must be written before a game is built from its text.
class SkeletonGame : public TileSurfaceGame {
protected:
    void SetUp() override
    {
        TileSurfaceGame::SetUp();
        m_save = UseTestSaveArea("skeleton-game-");
        m_files = EmptyFolderBeside(m_save, "-build");
        WriteHeroFiles(m_files, "hero");
    }
    // A game with the hero sprite, a bitmap sprite and two hero instances at (10, 20) and
    // (40, 20), their squares (10, 20)-(30, 40) and (40, 20)-(60, 40), whose object logs the
    // skeleton events.
    std::string Game()
    {
        // The order of the lists fixes the indices the tests use: sprite 0 is the hero, sprite 1
        // the 8 x 4 sword, object 0 the hero object. The room speed of 30 is what turns the
        // one-second animation into 30 frames.
        return R"({"header": {"projectName": "Heroes", "newFormat": false},
            "sprites": [{"name": "spr_hero", "precise": true, "skeleton": {"json": ")" +
               m_files + R"(hero.json", "atlas": ")" + m_files + R"(hero.atlas", "image": ")" + m_files +
               R"(body.png"}}, {"name": "spr_sword", "frames": [)" + SolidImage(8, 4, "00ff00ff") + R"(]}],
            "objects": [)" +
               LoggingObject("obj_hero", {{"other", SKELETON_EVENT_UPDATE}, {"other", SKELETON_EVENT_ANIMATION}},
                             "\"sprite\": 0") +
               R"(],
            "rooms": [{"name": "r", "width": 64, "height": 64, "speed": 30, "colour": 0,
                       "instances": [{"x": 10, "y": 20, "object": 0}, {"x": 40, "y": 20, "object": 0}]}]})";
    }
    // The room's instances are numbered from 100001 in the order of the record, so k = 1 is the
    // hero at (40, 20).
    CInstance* Hero(int k = 0) { return Instance_Find(100001 + k); }
    std::vector<std::string> ListTexts(int list)
    {
        // The lock is held for the whole read, because the list and value pointers point into the
        // shared tables.
        DS_AutoMutex lock;
        std::vector<std::string> out;
        const CDS_List* l = DS_GetList(list);
        for (int i = 0; l && i < l->Size(); ++i) {
            const RValue* v = const_cast<CDS_List*>(l)->GetValue(i);
            // An entry that is no text still takes its place as "#", so positions in the result
            // match those in the list.
            out.push_back(RV_Kind(v) == KIND_STRING ? RV_Text(v) : "#");
        }
        return out;
    }
    std::string m_save, m_files;
};

TEST_F(SkeletonGame, TheRecordLoadsTheSkeletonWithItsListsAndFrames)
{
    Start(Game());
    const CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->m_kind, SPRITE_KIND_SKELETON);
    EXPECT_EQ(sprite->m_numb, 2147483647);
    ASSERT_NE(sprite->m_pSkeletonSprite, nullptr);
    EXPECT_TRUE(sprite->m_pSkeletonSprite->HasData());
    EXPECT_EQ(Number("sprite_get_number", {0}), 2147483647);

    const int list = (int)Number("ds_list_create");
    // Both calls append to the same list, so the two animations come before the two skins.
    Invoke("skeleton_animation_list", {0, list});
    Invoke("skeleton_skin_list", {0, list});
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"swing", "swap", "default", "red"}));
    Invoke("ds_list_clear", {list});
    Invoke("skeleton_slot_data", {0, list});
    std::vector<std::string> slots;
    // The list now holds one map per slot, in draw order. Each adds its name, bone and attachment,
    // giving twelve texts for four slots.
    for (double id : std::vector<double>{0, 1, 2, 3}) {
        const double map = Number("ds_list_find_value", {list, id});
        for (const char* key : {"name", "bone", "attachment"}) {
            KZRValue v = Invoke("ds_map_find_value", {map, key});
            slots.push_back(RV_Kind(&v) == KIND_STRING ? RV_Text(&v) : "?");
        }
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"body", "root", "head", "skin", "arm", "plain", "hit", "root", "box",
                                               "empty", "arm", "(none)"}));
    // image_number is the frame count of the track-0 animation: one second at the room's speed.
    KZRValue frames = Invoke("skeleton_animation_get_frames", {"swing"}, Hero());
    // The animation "swing" lasts 1 s, and 1 s * 30 frames a second = 30.
    EXPECT_EQ(frames.val, 30);
    EXPECT_EQ(Hero()->GetImageNumber(), 30);
}

TEST_F(SkeletonGame, SpriteAddReadsTheAtlasBesideTheJsonFile)
{
    Start(Game());
    // The game's start named its own save area: the test's is set again.
    m_save = UseTestSaveArea("skeleton-add-");
    std::filesystem::create_directories(m_save + "dir");
    // The base name has a dot of its own: only the last extension may be swapped to get from
    // "hero.big.json" to "hero.big.atlas".
    WriteHeroFiles(m_save + "dir/", "hero.big");
    ErrorLines lines(dbg_csol);
    const double added = Number("sprite_add", {"dir/hero.big.json", 0, 0, 0, 0, 0});
    // A failed load gives a negative index, which must not reach the sprite lookups below.
    ASSERT_GE(added, 0) << lines.Text();
    EXPECT_EQ(Sprite_Data((int)added)->m_kind, SPRITE_KIND_SKELETON);
    EXPECT_EQ(Sprite_Data((int)added)->m_numb, 2147483647);
    EXPECT_THAT(lines.Text(), HasSubstr("First region name: head, x: 0, y: 0\n"
                                        "First page name: body.png, size: 64, 32\n"));
    EXPECT_THAT(lines.Text(), HasSubstr("Default skin name: default\n"));

    WriteBytes(m_save + "dir/broken.json", "{\"bones\": [");
    // The atlas is good, so the failure can come only from the JSON text, which stops inside its
    // bones array.
    WriteBytes(m_save + "dir/broken.atlas", kSkeletonAtlas);
    ErrorLines broken(dbg_csol);
    EXPECT_EQ(Number("sprite_add", {"dir/broken.json", 0, 0, 0, 0, 0}), -1);
    EXPECT_THAT(broken.Text(), HasSubstr("Error: "));
}

TEST_F(SkeletonGame, ARecordWhoseDataRunsPastTheFileLoadsWithoutData)
{
    // The game is built normally and then one word of the finished bytes is changed, so everything
    // but the skeleton's JSON length stays valid.
    std::vector<uint8_t> bytes = BuildGame(Game());
    // The skeleton header: the two text lengths, the image size and 64 x 32.
    const SHeroRecord r = HeroRecord();
    // HeroRecord() uses the same default texts and image as the files the game was built from, so
    // its lengths match those in the record. The five words together serve as a search pattern for
    // the header.
    const uint32_t header[5] = {r.jsonLength, r.atlasLength, r.imageLength, 64, 32};
    auto at = std::search(bytes.begin(), bytes.end(), (const uint8_t*)header, (const uint8_t*)(header + 5));
    ASSERT_NE(at, bytes.end());
    // The first word of the header is the JSON length. The new value is far larger than the file
    // but still positive as a signed 32-bit number.
    SetImageWord(bytes, (uint32_t)(at - bytes.begin()), 0x7FFFFF00);
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(bytes, out, RoomsProject_InitLLVM)) << out;
    // The game was loaded here without Start(), so the fixture's flag is set by hand.
    m_loaded = true;
    EXPECT_THAT(out, HasSubstr("the skeleton data runs past the end of the file"));
    const CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->m_kind, SPRITE_KIND_SKELETON);
    EXPECT_FALSE(sprite->m_pSkeletonSprite->HasData());
}

TEST_F(SkeletonGame, DrawnInstancesAnimateAndReceiveTheirEvents)
{
    Start(Game());
    int updates = 0;
    std::vector<std::map<std::string, std::string>> events;
    int eventMap = -1;
    g_RoomsHook = [&](CInstance* self, int type, int sub) {
        // Both heroes raise these events. Without the test on the instance the 20 frames would
        // count 40 updates.
        if (type != EVENT_OTHER || self != Hero())
            return;
        if (sub == SKELETON_EVENT_UPDATE)
            ++updates;
        if (sub != SKELETON_EVENT_ANIMATION)
            return;
        // The map is read inside the hook because it exists only while the event runs; its number
        // is kept to check afterwards that it is gone.
        eventMap = g_Generic_EventData;
        std::map<std::string, std::string> values;
        for (const char* key : {"name", "track", "integer", "float", "string"}) {
            KZRValue v = Invoke("ds_map_find_value", {(double)eventMap, key});
            values[key] = RV_Kind(&v) == KIND_STRING ? RV_Text(&v) : std::to_string(v.val);
        }
        events.push_back(values);
    };
    DrawFrames(20);
    // The hook captures locals by reference, so it is removed before an assertion can leave the
    // test.
    g_RoomsHook = nullptr;
    ASSERT_EQ(events.size(), 1u) << "the key at 0.5 s, passed at frame 15";
    // The key itself carries the integer 3, yet the event reports 7: the values come from the
    // event's declaration.
    EXPECT_EQ(events[0], (std::map<std::string, std::string>{{"name", "step"},
                                                             {"track", std::to_string(0.0)},
                                                             {"integer", std::to_string(7.0)},
                                                             {"float", std::to_string(1.5)},
                                                             {"string", "thud"}}));
    EXPECT_EQ(g_Generic_EventData, -1);
    EXPECT_EQ(Number("ds_exists", {(double)eventMap, 1}), 0) << "the map is gone";
    EXPECT_EQ(updates, 20) << "one update per pose";
    EXPECT_NEAR(Number("skeleton_animation_get_frame", {0}, Hero()), 20, 1e-3);
}

TEST_F(SkeletonGame, AttachmentsFromSpriteFramesAndCopiesKeepTheSkeleton)
{
    Start(Game());
    CInstance* hero = Hero();
    Invoke("skeleton_skin_set", {"red"}, hero);
    EXPECT_EQ(Number("skeleton_attachment_create", {"sword", 1, 0, 2, 3, 1, 1, 0}, hero), 1);
    EXPECT_EQ(Number("skeleton_attachment_set", {"empty", "sword"}, hero), 1);
    Invoke("skeleton_collision_draw_set", {1}, hero);
    const CSkeletonInstance* s = hero->SkeletonAnimation();
    ASSERT_EQ(s->RuntimeAttachments().size(), 1u);
    const auto* sword = (const spRegionAttachment*)s->RuntimeAttachments()[0];
    const KZTPageEntry* entry = Sprite_Data(1)->m_ppTPE[0];
    const STextureEntry* page = TPageEntry_Page(entry);
    // The region's page stores the texture number itself in its pointer field, hence the cast back
    // to an integer.
    EXPECT_EQ((intptr_t)sword->region->page->rendererObject, entry->texture);
    // Texture coordinates are the frame's pixel position on its page times the page's scale; v2
    // takes the bottom edge, y + h.
    EXPECT_FLOAT_EQ(sword->region->u, entry->x * page->uScale);
    EXPECT_FLOAT_EQ(sword->region->v2, (entry->y + entry->h) * page->vScale);
    EXPECT_EQ(sword->region->width, 8);

    const double copy = Number("instance_copy", {0}, hero);
    CInstance* twin = Instance_Find((int)copy);
    ASSERT_NE(twin, nullptr);
    KZRValue skin = Invoke("skeleton_skin_get", {}, twin), shown = Invoke("skeleton_attachment_get", {"empty"}, twin);
    EXPECT_STREQ(RV_Text(&skin), "red");
    EXPECT_STREQ(RV_Text(&shown), "sword");
    EXPECT_TRUE(twin->SkeletonAnimation()->m_drawCollision);
    // The twin copied the outline setting and would draw its own outlines in the frame below.
    Invoke("instance_destroy", {}, twin);

    // The outlines draw in the drawing colour round the first hero's square only.
    Invoke("draw_set_colour", {0xFFFFFF});
    DrawFrames(1);
    // The green channel tells the white outline from the red skeleton page, which has no green.
    // Two neighbouring columns are read because a line on x = 30 may light either.
    const auto lit = [](int x, int y) { return std::max(AppPixel(x, y)[1], AppPixel(x - 1, y)[1]); };
    EXPECT_EQ(lit(30, 30), 255);
    // x = 60 is the right edge of the second hero's square, whose outlines were never switched on.
    EXPECT_EQ(lit(60, 30), 0);
    // The red skin's region is 8 x 16 round the root at (10, 20), so it covers (6, 12)-(14, 28);
    // this pixel lies left of the outline at x = 10.
    EXPECT_EQ(AppPixel(8, 16), (RGBA{255, 0, 0, 255})) << "the red skin's head in the page's red";
}

TEST_F(SkeletonGame, CollisionFunctionsTestThePosedPolygons)
{
    Start(Game());
    DrawFrames(1);
    // The functions answer with an instance number, or with -4 for no instance.
    const double hero = 100001, none = -4;
    struct SCase {
        const char* what;
        const char* function;
        SArgs args;
        double expected;
    };
    // The first hero's square is (10, 20)-(30, 40). Lines and shapes hit where they meet its
    // edges, so the segment wholly inside finds nothing. The ellipse past the corner has its
    // centre at (1, 49) and radius 10; the corner (10, 40) is about 12.7 away, although the
    // bounding boxes overlap.
    const std::vector<SCase> cases = {
        {"point in the square", "position_meeting", {20, 30, 0}, 1},
        {"point below it", "position_meeting", {20, 45, 0}, 0},
        {"segment across its edge", "collision_line", {0, 30, 20, 30, 0, 1, 0}, hero},
        {"segment inside it", "collision_line", {15, 25, 20, 30, 0, 1, 0}, none},
        {"rectangle over a corner", "collision_rectangle", {25, 35, 35, 45, 0, 1, 0}, hero},
        {"ellipse past a corner", "collision_ellipse", {-9, 39, 11, 59, 0, 1, 0}, none},
        {"ellipse over a corner", "collision_ellipse", {0, 30, 20, 50, 0, 1, 0}, hero},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Real(c.function, c.args), c.expected) << c.what;
    // The heroes meet only where their squares' edges cross.
    EXPECT_EQ(Real("place_meeting", {40, 20, 0}, Hero(1)), 0);
    // Tested at x = 25 the second square spans 25 to 45 and overlaps the first, which ends at 30;
    // at x = 40 a gap of 10 remains.
    EXPECT_EQ(Real("place_meeting", {25, 20, 0}, Hero(1)), 1);
}

} // namespace
