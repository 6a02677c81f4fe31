// The action functions in a builder game run frame by frame on the headless context: the
// controller's step and draw events call actions through the function table, as compiled action
// code does, and through the direct entries; then self's state, the game values, the events run,
// the error lines of the release console and the pixels drawn are checked.
#include "drawing/TileSurfaceGame.h"

#include "core/Errors.h"
#include "core/Random.h"
#include "gameloop/Event.h"
#include "gameloop/HighScore.h"
#include "gameloop/Instance.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "gameplay/ActionFunctions.h"
#include "particles/ParticleSystems.h"
#include "platform/Dialogs.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using testing::HasSubstr;

const RGBA kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

constexpr int OBJ_CTRL = 0, OBJ_A = 1;
constexpr int CTRL_ID = 100001;

// The controller (step, draw and the no-lives and no-health events), three obj_a that log the
// no-lives event, an 8x8 green sprite and the script that answers its first argument, in a
// 640x480 room.
std::string ActionWorld()
{
    return R"({"header": {"projectName": "Actions", "newFormat": false},
        "sprites": [{"name": "spr_life", "frames": [)" + SolidImage(8, 8, "00ff00ff") + R"(]}],
        "scripts": [{"name": "scr_first", "code": 4}],
        "objects": [)" + LoggingObject("obj_ctrl", {{"step", 0}, {"draw", 0}, {"other", 6}, {"other", 9}}) + ", " +
           LoggingObject("obj_a", {{"other", 6}}) + R"(],
        "rooms": [{"name": "room0", "width": 640, "height": 480, "colour": 0,
            "instances": [{"x": 100, "y": 50, "object": 0}, {"x": 0, "y": 0, "object": 1},
                {"x": 40, "y": 0, "object": 1}, {"x": 80, "y": 0, "object": 1}]}]})";
}

class ActionGame : public TileSurfaceGame {
protected:
    void SetUp() override
    {
        TileSurfaceGame::SetUp();
        Start(ActionWorld());
        RoomsLog_Take();
        Score = Lives = 0;
        Health = 0.0;
    }
    void TearDown() override
    {
        g_RoomsHook = nullptr;
        Argument_Relative = false;
        HighScore_Clear();
        Dialog_ClearAnswers();
        TileSurfaceGame::TearDown();
    }
    // Runs body as the controller's step event of the next frame, with the controller as self.
    void InStep(const std::function<void(CInstance*)>& body)
    {
        bool ran = false;
        g_RoomsHook = [&](CInstance* self, int type, int) {
            if (type == EVENT_STEP && self->i_objindex == OBJ_CTRL) {
                body(self);
                ran = true;
            }
        };
        Frames(1);
        g_RoomsHook = nullptr;
        EXPECT_TRUE(ran);
    }
    // Runs one drawn frame whose controller draw event runs draw on a 640x480 surface cleared to
    // blue (made at the first call); the surface.
    int DrawnOnSurface(const std::function<void(CInstance*)>& draw)
    {
        g_RoomsHook = [&](CInstance* self, int type, int) {
            if (type != EVENT_DRAW)
                return;
            if (m_surface < 0)
                m_surface = (int)Number("surface_create", {640, 480}, self);
            Invoke("surface_set_target", {m_surface}, self);
            Invoke("draw_clear", {0xFF0000}, self);
            draw(self);
            Invoke("surface_reset_target", {}, self);
        };
        DrawFrames(1);
        g_RoomsHook = nullptr;
        return m_surface;
    }
    int m_surface = -1;
};

TEST_F(ActionGame, MoveTakesOneOfTheMarkedKeypadDirections)
{
    const struct {
        const char* directions; // null: a number, not a string
        bool relative;
        float direction, speed; // afterwards, from direction 90 and speed 2
        bool error;
    } cases[] = {
        {"000010000", false, 0.0f, 0.0f, false},   // the middle key stops
        {"000000000", false, 90.0f, 2.0f, false},  // no key: nothing changes
        {"00001000", false, 90.0f, 2.0f, true},    // eight characters
        {"0000100000", false, 90.0f, 2.0f, true},  // ten
        {nullptr, false, 90.0f, 2.0f, true},
        {"000000010", false, 90.0f, 3.0f, false},  // key 8: up
        {"000001000", false, 0.0f, 3.0f, false},   // key 6: right
        {"100000000", false, 225.0f, 3.0f, false}, // key 1: down left
        {"000000010", true, 90.0f, 5.0f, false},   // relative: the speed is added
    };
    for (bool direct : {false, true}) {
        for (const auto& c : cases) {
            ShownErrors errors;
            InStep([&](CInstance* self) {
                self->SetDirection(90.0f);
                self->SetSpeed(2.0f);
                Argument_Relative = c.relative;
                if (direct)
                    KZQSL_action_move(self, c.directions, 3.0f);
                else
                    Invoke("action_move", {c.directions ? SArg(c.directions) : SArg(111), 3}, self);
                Argument_Relative = false;
                EXPECT_FLOAT_EQ(self->i_direction, c.direction) << c.directions << (direct ? " direct" : "");
                EXPECT_FLOAT_EQ(self->i_speed, c.speed) << c.directions << (direct ? " direct" : "");
            });
            EXPECT_EQ(errors.Count(), c.error ? 1 : 0) << c.directions;
            if (c.error) {
                EXPECT_THAT(errors.Text(), HasSubstr("Wrong argument to action_move()."));
            }
        }
    }
}

TEST_F(ActionGame, TheRelativeFlagAddsToPlacesAndAmountsUntilCleared)
{
    InStep([](CInstance* self) {
        Invoke("action_set_relative", {1}, self);
        Invoke("action_move_to", {0, 0}, self);
        EXPECT_EQ(self->i_x, 100.0f);
        EXPECT_EQ(self->i_y, 50.0f);
        Score = 7;
        Invoke("action_set_score", {10}, self);
        EXPECT_EQ(Score, 17);
        ASSERT_EQ(self->GetTimer(0), -1);
        Invoke("action_set_alarm", {5, 0}, self);
        EXPECT_EQ(self->GetTimer(0), 5) << "a stopped alarm is simply set";
        Invoke("action_set_alarm", {3, 0}, self);
        EXPECT_EQ(self->GetTimer(0), 8);
    });
    // Each event starts with the flag off (and hands the caller's back); cleared, values are set.
    InStep([](CInstance* self) {
        EXPECT_FALSE(Argument_Relative);
        KZQSL_action_set_relative(true);
        Invoke("action_move_to", {5, 0}, self);
        EXPECT_EQ(self->i_x, 105.0f);
        KZQSL_action_set_relative(false);
        Invoke("action_move_to", {5, 0}, self);
        EXPECT_EQ(self->i_x, 5.0f);
        Invoke("action_set_score", {10}, self);
        EXPECT_EQ(Score, 10);
        KZQSL_action_set_alarm(self, 4, 0);
        EXPECT_EQ(self->GetTimer(0), 4);
    });
}

TEST_F(ActionGame, LivesAndHealthRunTheirEventsOnceWhenTheyRunOut)
{
    const struct {
        const char* action;
        int event;
        double from, to;
        bool runs;
    } cases[] = {
        {"action_set_life", 6, 1, 0, true},
        {"action_set_life", 6, 0, -1, false},
        {"action_set_life", 6, 2, 1, false},
        {"action_set_health", 9, 0.5, 0, true},
        {"action_set_health", 9, -3, -4, false},
    };
    for (const auto& c : cases) {
        InStep([&](CInstance* self) {
            Lives = (int)c.from;
            Health = c.from;
            RoomsLog_Take();
            Invoke(c.action, {c.to}, self);
        });
        const std::string e = "other" + std::to_string(c.event);
        std::string want;
        if (c.runs && c.event == 6)
            want = "obj_ctrl " + e + " 100001; obj_a " + e + " 100002; obj_a " + e + " 100003; obj_a " + e + " 100004";
        else if (c.runs)
            want = "obj_ctrl " + e + " 100001";
        std::string log = RoomsLog_Take();
        // Only the events run by the action: the frame's own step and draw are dropped.
        std::string ran;
        for (size_t at = 0; at < log.size();) {
            size_t end = log.find("; ", at);
            const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.find(" " + e + " ") != std::string::npos)
                ran += (ran.empty() ? "" : "; ") + line;
            at = end == std::string::npos ? log.size() : end + 2;
        }
        EXPECT_EQ(ran, want) << c.action << " " << c.from << " to " << c.to;
    }
}

TEST_F(ActionGame, QuestionsAndScriptsAnswerFromTheGame)
{
    InStep([](CInstance* self) {
        const struct {
            int object, number, operation;
            double answer;
        } counts[] = {
            {OBJ_A, 3, 0, 1}, {OBJ_A, 3, 1, 0}, {OBJ_A, 3, 2, 0}, {OBJ_A, 4, 1, 1},
            {OBJ_A, 2, 2, 1}, {OBJ_A, 3, 7, 1}, {-1, 0, 0, 1},    {-2, 1, 0, 0},
        };
        for (const auto& c : counts) {
            EXPECT_EQ(Number("action_if_number", {c.object, c.number, c.operation}, self), c.answer)
                << c.object << " " << c.number << " " << c.operation;
            EXPECT_EQ(KZQSL_action_if_number(c.object, c.number, c.operation), c.answer == 1.0);
        }
        // A die of one side or fewer always shows; a huge one stays within the integer range.
        InitRandom(5);
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(Number("action_if_dice", {1}, self), 1.0);
            EXPECT_EQ(Number("action_if_dice", {-4}, self), 1.0);
        }
        const double huge = Number("action_if_dice", {1e12}, self);
        EXPECT_TRUE(huge == 0.0 || huge == 1.0);

        // The script answers its first argument: the action's first value after the index.
        EXPECT_EQ(Number("action_execute_script", {0, 42, "b", 3, 4, 5}, self), 42.0);
        EXPECT_EQ(TextResult(Invoke("action_execute_script", {0, "text"}, self)), "text");
        EXPECT_EQ(Number("action_if", {2.5}, self), 2.5);

        EXPECT_EQ(Number("action_if_variable", {3, 3.000000000001, 0}, self), 1.0) << "equal within the epsilon";
        EXPECT_EQ(Number("action_if_variable", {2, 3, 3}, self), 1.0);
        EXPECT_EQ(Number("action_if_variable", {3, 3, 1}, self), 0.0);
        Score = 5;
        EXPECT_EQ(Number("action_if_score", {6, 1}, self), 1.0);
        EXPECT_EQ(Number("action_if_score", {5, 0}, self), 1.0);

        // The question's text takes its '#' line breaks; the answer is the dialog's.
        for (const char* answer : {"1", "0"}) {
            Dialog_QueueAnswer(answer);
            EXPECT_EQ(Number("action_if_question", {"Go#on?"}, self), atof(answer));
            EXPECT_STREQ(Dialog_LastText(), "Go\ron?");
        }
    });
}

TEST_F(ActionGame, MissingResourcesAndServicesShowTheirMessage)
{
    const struct {
        const char* action;
        SArgs args;
        const char* message;
    } cases[] = {
        {"action_create_object", {9, 0, 0}, "Creating instance for non-existing object: 9"},
        {"action_sound", {99, 1}, "Trying to play non-existing sound."},
        {"action_end_sound", {99}, "Trying to stop non-existing sound."},
        {"action_replace_sprite", {99, "a.png", 1}, "Trying to replace non-existing resource."},
        {"action_replace_sprite", {0, "missing.png", 1}, "File does not exist."},
        {"action_replace_background", {0, "a.png"}, "Trying to replace non-existing resource."},
        {"action_draw_sprite", {99, 0, 0, -1}, "Trying to draw a non-existing sprite."},
        {"action_draw_background", {0, 0, 0, 1}, "Trying to draw a non-existing background."},
        {"action_webpage", {"https://example.org/"}, "Failed to open the webpage."},
        {"action_webpage", {}, "Failed to open the webpage."},
        {"action_partemit_burst", {0, 0, 5}, "The particle emitter must first be created."},
    };
    InStep([&](CInstance* self) {
        for (const auto& c : cases) {
            ShownErrors errors;
            Invoke(c.action, c.args, self);
            EXPECT_EQ(errors.Count(), 1) << c.action << ": " << errors.Text();
            EXPECT_THAT(errors.Text(), HasSubstr(c.message)) << c.action;
        }
        ShownErrors errors;
        EXPECT_EQ(Number("action_if_sound", {99}, self), 0.0);
        EXPECT_EQ(Number("action_cd_present", {}, self), 1.0);
        EXPECT_EQ(Number("action_cd_playing", {}, self), 0.0);
        EXPECT_EQ(errors.Count(), 0) << errors.Text();
    });
    EXPECT_EQ(Number("instance_number", {-3}), 4.0) << "nothing was created";
}

TEST_F(ActionGame, EmittersAndTypesLiveInSixteenSlotsOfOneSystem)
{
    ShownErrors errors;
    InStep([&](CInstance* self) {
        Invoke("action_parttype_life", {2, 10, 20}, self);
        Invoke("action_partemit_burst", {1, 2, 5}, self);
        EXPECT_EQ(errors.Count(), 1) << "a burst before the emitter is made";
        const int system = Function_Action::part_syst;
        ASSERT_TRUE(ParticleSystem_Exists(system)) << "made by the first action";
        ASSERT_GE(Function_Action::part_type[2], 0);

        Invoke("action_partemit_create", {1, 0, 10, 20, 10, 20}, self);
        Invoke("action_partemit_burst", {1, 2, 5}, self);
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_EQ(ParticleSystem_Particles_Count(system), 5);
        Invoke("action_partemit_destroy", {1}, self);
        Invoke("action_partemit_burst", {1, 2, 5}, self);
        EXPECT_EQ(errors.Count(), 2) << "a burst after the emitter is destroyed";
        EXPECT_THAT(errors.Text(), HasSubstr("The particle emitter must first be created."));

        // Slots outside 0..15 hold nothing and take nothing.
        Invoke("action_partemit_create", {16, 0, 0, 1, 0, 1}, self);
        Invoke("action_parttype_life", {-1, 1, 2}, self);
        Invoke("action_parttype_secondary", {2, 99, 1, -5, 1}, self);
        Invoke("action_partemit_burst", {16, 2, 5}, self);
        EXPECT_EQ(errors.Count(), 3);
        for (int i = 0; i < Function_Action::SLOT_COUNT; ++i) {
            EXPECT_EQ(Function_Action::part_emit[i], -1) << i;
            EXPECT_EQ(Function_Action::part_type[i] >= 0, i == 2) << i;
        }

        // A new system empties the slots; destroying it drops the system only.
        Invoke("action_partsyst_create", {-5}, self);
        EXPECT_EQ(Function_Action::part_syst, system);
        EXPECT_EQ(Function_Action::part_type[2], -1);
        Invoke("action_partsyst_destroy", {}, self);
        EXPECT_EQ(Function_Action::part_syst, -1);
        EXPECT_FALSE(ParticleSystem_Exists(system));
    });
}

TEST_F(ActionGame, CreatedInstancesTakeTheirMotionBeforeTheCreateEvent)
{
    InStep([](CInstance* self) {
        Argument_Relative = true;
        Invoke("action_create_object_motion", {OBJ_A, 10, 20, 4, 90}, self);
        KZQSL_action_create_object(self, OBJ_A, -100, -50);
        Argument_Relative = false;
    });
    CInstance* moving = Instance_Find(100005);
    CInstance* still = Instance_Find(100006);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(moving->i_direction, 90.0f);
    EXPECT_EQ(moving->i_speed, 4.0f);
    EXPECT_FLOAT_EQ(moving->i_x, 110.0f) << "relative to the creator";
    EXPECT_FLOAT_EQ(moving->i_y, 70.0f - 4.0f) << "moved once since";
    EXPECT_EQ(still->i_x, 0.0f);
    EXPECT_EQ(still->i_y, 0.0f);
}

// The cursor's show flag, a background's tiling and a rectangle's outline hold for any value
// above 0, 0.3 included.
TEST_F(ActionGame, FlagArgumentsHoldAboveZero)
{
    const struct {
        double value;
        bool set;
    } cases[] = {{0.3, true}, {1, true}, {0, false}, {-0.5, false}};
    const bool shown = option_showcursor;
    const int cursor = Cursor_Sprite;
    const double red = Number("background_create_colour", {8, 8, 0x0000FF});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const int surface = DrawnOnSurface([&](CInstance* self) {
            Invoke("action_set_cursor", {-1, c.value}, self);
            Invoke("action_draw_background", {red, 300, 100, c.value}, self);
            Invoke("action_color", {0xFFFFFF}, self);
            Invoke("action_draw_rectangle", {10, 10, 50, 50, c.value}, self);
        });
        ASSERT_GE(surface, 0);
        EXPECT_EQ(option_showcursor, c.set);
        EXPECT_EQ(ReadSurfacePixel(surface, 30, 30), c.set ? kRed : kWhite) << "an outline leaves the inside";
        EXPECT_EQ(ReadSurfacePixel(surface, 302, 102), kRed);
        EXPECT_EQ(ReadSurfacePixel(surface, 200, 300), c.set ? kRed : kBlue) << "tiled over the room";
    }
    Invoke("surface_free", {m_surface});
    Invoke("background_delete", {red});
    option_showcursor = shown;
    Cursor_Sprite = cursor;
}

TEST_F(ActionGame, TheHighscoreTableHealthBarsAndLifeImagesAreDrawnInPlace)
{
    HighScore_Clear();
    HighScore_Add("Ann", 300);
    HighScore_Add("Bob", 200);
    const int surface = DrawnOnSurface([&](CInstance* self) {
        Invoke("action_color", {0xFFFFFF}, self);
        Invoke("action_highscore_show", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, self);
        Health = 50.0;
        Invoke("action_draw_health", {20, 20, 120, 30, 0, 12}, self);  // no back, red bar
        Invoke("action_draw_health", {20, 40, 120, 50, 4, 12}, self);  // white back
        Lives = 3;
        Invoke("action_draw_life_images", {20, 60, 0}, self);
    });
    ASSERT_GE(surface, 0);

    // The table: ten rows from y 140 twenty apart, names from x 220, nothing outside the box.
    const std::vector<uint8_t> p = ReadSurfaceRect(surface, 0, 0, 640, 480);
    ASSERT_EQ(p.size(), 640u * 480u * 4u);
    auto lit = [&](int x, int y) {
        const uint8_t* q = &p[((size_t)y * 640 + x) * 4];
        return q[0] == 255 && q[1] == 255 && q[2] == 255;
    };
    int rowLeft[10], minX = 640, maxX = -1, minY = 480, maxY = -1;
    for (int& left : rowLeft)
        left = 640;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (!lit(x, y) || (x < 200 && y < 100))
                continue; // the health bars' border and back are not text
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            if (y >= 140 && y < 340)
                rowLeft[(y - 140) / 20] = std::min(rowLeft[(y - 140) / 20], x);
        }
    EXPECT_GE(minX, 220);
    EXPECT_LE(maxX, 420);
    EXPECT_GE(minY, 140);
    EXPECT_LT(maxY, 340);
    for (int row = 0; row < 10; ++row)
        EXPECT_LE(rowLeft[row], 224) << "row " << row << " starts at x 220";

    // Half the bar is red; with back colour 0 the rest shows what was there, with 4 it is white.
    EXPECT_EQ(ReadSurfacePixel(surface, 40, 25), kRed);
    EXPECT_EQ(ReadSurfacePixel(surface, 100, 25), kBlue);
    EXPECT_EQ(ReadSurfacePixel(surface, 40, 45), kRed);
    EXPECT_EQ(ReadSurfacePixel(surface, 100, 45), kWhite);
    // Three lives: three frames 8 pixels apart, nothing after them.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ReadSurfacePixel(surface, 24 + 8 * k, 64), kGreen) << "life " << k;
    EXPECT_EQ(ReadSurfacePixel(surface, 48, 64), kBlue);
    Invoke("surface_free", {surface});
}

} // namespace
