// The skeleton animation functions without skeleton data: their registration after the surface
// group, the default result of every function for an instance without a skeleton, the functions
// registered with fewer arguments than they read, the messages of draw_skeleton_instance, and
// the sprite and list checks of the list functions.
#include "TileSurfaceGame.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "particles/Skeleton.h"
#include "support/ErrorLines.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// A 4 x 4 bitmap sprite and one instance of an object drawn with it.
const std::string kSpriteGame = R"({"header": {"projectName": "Skeletons"},
    "sprites": [{"name": "spr_box", "frames": [)" + SolidImage(4, 4, "ffffffff") + R"(]}],
    "objects": [{"name": "obj", "sprite": 0}],
    "rooms": [{"name": "r", "width": 64, "height": 64, "instances": [{"x": 8, "y": 8, "object": 0}]}]})";

// Starts the game with its single instance before each test and keeps that instance as the caller.
// The skeleton functions work on the calling instance, so nearly every call has to pass m_self.
class SkeletonFunctions : public TileSurfaceGame {
protected:
    void SetUp() override
    {
        TileSurfaceGame::SetUp();
        Start(kSpriteGame);
        // The instance exists only once the game has started, so the lookup follows Start. 100001
        // is the id of the one instance in the room. If it is not found, the fatal assertion in
        // SetUp keeps the test body from running with a null caller.
        m_self = Instance_Find(100001);
        ASSERT_NE(m_self, nullptr);
    }
    double SelfNumber(const char* name, const SArgs& args = {})
    {
        return Number(name, args, m_self);
    }
    CInstance* m_self = nullptr;
};

TEST_F(SkeletonFunctions, TheGroupFollowsTheSurfacesInTableOrder)
{
    // The list opens with surface_copy_part, the last surface row, which ties the 30 skeleton rows
    // to the place right behind that group. The argument counts are part of the check even where a
    // function reads a different number.
    ExpectRegistered({
        {"surface_copy_part", 8, true},
        {"skeleton_animation_set", 1, true},
        {"skeleton_animation_set_ext", 2, true},
        {"skeleton_animation_get", 0, true},
        {"skeleton_animation_get_ext", 1, true},
        {"skeleton_animation_mix", 3, true},
        {"skeleton_animation_get_duration", 1, true},
        {"skeleton_animation_get_frames", 1, true},
        {"skeleton_animation_clear", 1, true},
        {"skeleton_animation_get_frame", 1, true},
        {"skeleton_animation_set_frame", 2, true},
        {"skeleton_skin_set", 2, true},
        {"skeleton_skin_get", 2, true},
        {"skeleton_attachment_set", 2, true},
        {"skeleton_attachment_get", 2, true},
        {"skeleton_attachment_create", 1, true},
        {"skeleton_collision_draw_set", 1, true},
        {"skeleton_bone_data_get", 2, true},
        {"skeleton_bone_data_set", 2, true},
        {"skeleton_bone_state_get", 2, true},
        {"skeleton_bone_state_set", 2, true},
        {"skeleton_get_minmax", 0, true},
        {"skeleton_get_num_bounds", 0, true},
        {"skeleton_get_bounds", 1, true},
        {"draw_skeleton", 11, true},
        {"draw_skeleton_time", 11, true},
        {"draw_skeleton_instance", 4, true},
        {"draw_skeleton_collision", 9, true},
        {"skeleton_animation_list", 2, true},
        {"skeleton_skin_list", 2, true},
        {"skeleton_slot_data", 2, true},
    });
}

TEST_F(SkeletonFunctions, WithoutSkeletonDataEveryFunctionGivesItsDefault)
{
    // The whole test rests on this: the sprite is a plain bitmap, so the instance has no skeleton
    // animation and each call takes its fallback path.
    ASSERT_EQ(m_self->SkeletonAnimation(), nullptr);
    // A value other than 0, and other than the frame 3 passed to skeleton_animation_set_frame
    // below, so that any write to image_index would show at the end.
    m_self->i_imageindex = 2.0f;
    struct SCase {
        const char* name;
        SArgs args;
        double expected;
    };
    // The fallbacks are not uniform. Most setters and the drawing functions answer -1, but
    // skeleton_animation_set, skeleton_animation_clear and skeleton_animation_set_frame answer 0,
    // as do the numeric queries for duration, frames and bounds. skeleton_attachment_create
    // appears twice, with all eight values it reads and with the single one it is registered for.
    const std::vector<SCase> cases = {
        {"skeleton_animation_set", {"walk"}, 0},
        {"skeleton_animation_set_ext", {"walk", 0}, -1},
        {"skeleton_animation_mix", {"walk", "run", 0.5}, -1},
        {"skeleton_animation_get_duration", {"walk"}, 0},
        {"skeleton_animation_get_frames", {"walk"}, 0},
        {"skeleton_animation_clear", {0}, 0},
        {"skeleton_animation_get_frame", {0}, 0},
        {"skeleton_animation_set_frame", {0, 3}, 0},
        {"skeleton_skin_set", {"red"}, -1}, // registered with 2, reads 1
        {"skeleton_attachment_set", {"hand", "sword"}, -1},
        {"skeleton_attachment_create", {"sword", 0, 0, 1, 2, 1, 1, 0}, -1},
        {"skeleton_attachment_create", {"sword"}, -1}, // registered with 1, reads 8
        {"skeleton_collision_draw_set", {1}, -1},
        {"skeleton_bone_data_get", {"arm", 0}, -1},
        {"skeleton_bone_data_set", {"arm", 0}, -1},
        {"skeleton_bone_state_get", {"arm", 0}, -1},
        {"skeleton_bone_state_set", {"arm", 0}, -1},
        {"skeleton_get_num_bounds", {}, 0},
        {"draw_skeleton", {0, "walk", "", 0, 8, 8, 1, 1, 0, 0xFFFFFF, 1}, -1},
        {"draw_skeleton_time", {0, "walk", "", 0.5, 8, 8, 1, 1, 0, 0xFFFFFF, 1}, -1},
        {"draw_skeleton_collision", {0, "walk", 0, 8, 8, 1, 1, 0, 0xFFFFFF}, -1},
    };
    // The number of arguments is part of the message because it is what tells the two
    // skeleton_attachment_create rows apart.
    for (const SCase& c : cases)
        EXPECT_EQ(SelfNumber(c.name, c.args), c.expected) << c.name << " with " << c.args.size();
    EXPECT_EQ(m_self->i_imageindex, 2.0f) << "no skeleton: image_index stays";

    // The string getters: a string without text.
    for (const char* name : {"skeleton_animation_get", "skeleton_animation_get_ext", "skeleton_skin_get",
                             "skeleton_attachment_get"}) {
        // The two getters named here are called without arguments; the other two get a single
        // number.
        const SArgs args = std::string(name) == "skeleton_animation_get" || std::string(name) == "skeleton_skin_get"
                               ? SArgs{}
                               : SArgs{1};
        KZRValue r = Invoke(name, args, m_self);
        // The kind is a string although its text pointer is null. Code that reads such a result
        // must test the pointer, as this is not the same as the empty text in the bounds result
        // below.
        EXPECT_EQ(RV_Kind(&r), KIND_STRING) << name;
        EXPECT_EQ(RV_Text(&r), nullptr) << name;
    }

    // Without a skeleton the box still comes back as four numbers, all 0.
    EXPECT_EQ(Reals(Invoke("skeleton_get_minmax", {}, m_self)), (std::vector<double>{0, 0, 0, 0}));
    KZRValue bounds = Invoke("skeleton_get_bounds", {0}, m_self);
    ASSERT_EQ(RV_Kind(&bounds), KIND_ARRAY);
    // The array keeps its two leading entries, a count of 0 and an empty name, so a caller can
    // read the count before looking for points.
    ASSERT_EQ(bounds.pRefArray->m_pRows[0].length, 2);
    EXPECT_EQ(bounds.pRefArray->m_pRows[0].items[0].val, 0);
    EXPECT_STREQ(RV_Text(&bounds.pRefArray->m_pRows[0].items[1]), "");
}

TEST_F(SkeletonFunctions, DrawInstanceReportsOnTheDebugConsole)
{
    // These messages go to the debug console and are not raised as errors, so the capture is
    // placed on dbg_csol. All three calls share it, and the text is compared as a whole, which
    // also fixes the order and the number of lines.
    ErrorLines lines(dbg_csol);
    // The instance exists but has no skeleton, and that is reported although the other three
    // arguments are absent.
    EXPECT_EQ(SelfNumber("draw_skeleton_instance", {100001}), -1) << "one of four arguments passed";
    EXPECT_EQ(SelfNumber("draw_skeleton_instance", {99, "walk", "", 0}), -1);
    // A negative number that matches no instance is reported just like the unknown id 99.
    EXPECT_EQ(SelfNumber("draw_skeleton_instance", {-5}), -1);
    EXPECT_EQ(lines.Text(), "skeleton_draw_instance: specified instance 100001 does not have skeleton data\n"
                            "skeleton_draw_instance: could not find specified instance 99\n"
                            "skeleton_draw_instance: could not find specified instance -5\n");
}

TEST_F(SkeletonFunctions, ListsNeedASkeletonSpriteAndALiveList)
{
    const int list = (int)Number("ds_list_create");
    KZErrorCapture errors;
    // Sprite 0 exists but is a bitmap, and slot 7 below holds no sprite. Both give the same
    // message under the name of the called function. The list is valid in both calls, so it cannot
    // be the cause.
    EXPECT_EQ(Number("skeleton_animation_list", {0, list}), -1);
    EXPECT_THAT(errors.Text(), HasSubstr("skeleton_animation_list: Sprite is not a Skeleton"));
    EXPECT_EQ(Number("skeleton_skin_list", {7, list}), -1);
    EXPECT_THAT(errors.Text(), HasSubstr("skeleton_skin_list: Sprite is not a Skeleton"));

    // The sprite made a skeleton sprite (without data): the list is checked next.
    CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    // Kind and skeleton pointer are set together, which gets the call past the sprite check
    // without any animation data being there.
    sprite->m_kind = SPRITE_KIND_SKELETON;
    sprite->m_pSkeletonSprite = new CSkeletonSprite("none.json");
    errors.Clear();
    // The sprite now passes, and list + 1 is an id that was not created here, so the error comes
    // from the list check. The capture was cleared before, so older messages cannot satisfy the
    // search.
    EXPECT_EQ(Number("skeleton_slot_data", {0, list + 1}), -1);
    EXPECT_THAT(errors.Text(), HasSubstr("Data structure with index does not exist."));
    errors.Clear();
    // With a good sprite and a live list the missing data alone gives -1. No error is raised and
    // nothing is added to the list.
    EXPECT_EQ(Number("skeleton_slot_data", {0, list}), -1);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(Number("ds_list_size", {list}), 0);
    // The result of draw_skeleton does not tell whether anything was drawn, so callers cannot use
    // it as a success flag.
    EXPECT_EQ(Number("draw_skeleton", {0, "walk", "", 0, 8, 8, 1, 1, 0, 0xFFFFFF, 1}, m_self), -1)
        << "-1 when it draws too";
    Invoke("ds_list_destroy", {list});
}

} // namespace
