// The question and code actions and the score, lives and health actions. The questions answer
// 1 or 0 as a number; the game values live in the game loop, and a drop of lives or health to
// nothing runs the matching other event on every instance. The drawing ones draw text and
// sprites at a place that the relative flag moves by self's position.

#include "gameplay/ActionSupport.h"

#include "assets/Sprite.h"
#include "core/ArgReaders.h"
#include "core/KZRValue.h"
#include "core/Random.h"
#include "core/ValueCompare.h"
#include "drawing/functions/ResourceFunctions.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/HighScore.h"
#include "gameloop/Run.h"
#include "gameplay/DialogSupport.h"
#include "gameplay/EventFunctions.h"
#include "gameplay/GameFunctionsMove.h"
#include "gameplay/HighscoreFunctions.h"
#include "platform/Dialogs.h"
#include "platform/IO.h"
#include "assets/GraphicsText.h"
#include "render/Primitives.h"
#include "rooms/Room.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Separation and wrap width that mean the font's own line height and no wrapping.
constexpr int TEXT_DEFAULT = -1;
// The other events of running out of lives and of health.
constexpr int EVENT_OTHER_NO_LIVES = 6;
constexpr int EVENT_OTHER_NO_HEALTH = 9;
// action_if_dice: a die of n sides shows one in 1000 * n draws below 1001.
constexpr double DICE_SCALE = 1000.0;
constexpr uint32_t DICE_HIT = 1001;
// The half size of the high-score box, centred in the room.
constexpr int HIGHSCORE_HALF = 100;
// The script actions pass five arguments after the script index.
constexpr int SCRIPT_ACTION_ARGS = 6;

// The 16 named colours (0xBBGGRR) of the health bar's colour lists.
constexpr uint32_t NAMED_COLOURS[] = {
    0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x008000, 0x008080, 0x800000,
    0x800080, 0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
};
constexpr int NAMED_COUNT = (int)std::size(NAMED_COLOURS);
constexpr uint32_t BLACK = 0x000000, RED = 0x0000FF, YELLOW = 0x00FFFF, LIME = 0x00FF00, GRAY = 0x808080,
                   WHITE = 0xFFFFFF;

void SetAnswer(RValue& result, bool yes) { Result_SetReal(result, yes ? 1.0 : 0.0); }

// A saturated 32-bit sum (the game values are plain ints).
int SaturatedSum(int a, int b)
{
    const int64_t sum = (int64_t)a + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : (int)sum);
}

// Self at (x, y), moved by the relative flag, meets no instance (objects) or no solid one.
bool PlaceEmpty(CInstance* self, RValue* args)
{
    float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    const bool objects = KZGetInt32(args, 2) != 0;
    if (!self)
        return true;
    Action_Relative(self, x, y);
    return objects ? Command_IsEmpty(self, x, y) : Command_IsFree(self, x, y);
}

void F_ActionIfEmpty(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    SetAnswer(result, PlaceEmpty(self, args));
}

void F_ActionIfCollision(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    SetAnswer(result, !PlaceEmpty(self, args));
}

// The value itself, as a counted copy.
void F_ActionIf(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    FREE_RValue(&result);
    COPY_RValue(&result, &args[0]);
}

void F_ActionIfNumber(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetAnswer(result, KZQSL_action_if_number(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)));
}

void F_ActionIfObject(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const int object = KZGetInt32(args, 0);
    float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    if (!self)
        return SetAnswer(result, false);
    Action_Relative(self, x, y);
    SetAnswer(result, Command_IsMeeting(self, object, x, y));
}

void F_ActionIfQuestion(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    bool yes;
    {
        CModalDialog modal;
        yes = InputQuery::Question("", text.get());
    }
    SetAnswer(result, yes);
    IO_Clear();
}

void F_ActionIfDice(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const double sides = KZGetReal(args, 0);
    if (!(sides > 1.0))
        return SetAnswer(result, true);
    // NOTE: the draw bound is kept within the integer range (a die of millions of sides).
    const double bound = std::round(sides * DICE_SCALE);
    const int n = bound < (double)INT_MAX ? (int)bound : INT_MAX;
    SetAnswer(result, KZRandom(n) < DICE_HIT);
}

// 1, 2, 3: that button held or released this step; anything else: no button held.
void F_ActionIfMouse(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int button = KZGetInt32(args, 0);
    if (button >= 1 && button <= 3)
        return SetAnswer(result, IO_Button_Down(button, 0) || IO_Button_Released(button, 0));
    SetAnswer(result, IO_Button_Current_Get(0) == 0);
}

void F_ActionExecuteScript(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    // The arguments are padded to the registered six, so all five are always passed.
    F_ScriptExecute(result, self, other, SCRIPT_ACTION_ARGS, args);
}

void F_ActionIfVariable(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetAnswer(result, KZQSL_action_if_variable(args[0], args[1], KZGetInt32(args, 2)));
}

// Draws a text at (x, y) moved by the relative flag.
void DrawTextAt(CInstance* self, float x, float y, const char* text)
{
    Action_Relative(self, x, y);
    GR_Text_Draw(x, y, text, TEXT_DEFAULT, TEXT_DEFAULT);
}

void F_ActionDrawVariable(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int32_t size = 0;
    char* text = StringEdit_ValueText(&args[0], &size);
    DrawTextAt(self, KZGetFloat(args, 1), KZGetFloat(args, 2), text ? text : "");
    MemoryManager::Free(text);
}

// ---- Score, lives and health ----

// The caption (with its '#' line breaks) followed by the value.
void DrawCaptioned(CInstance* self, RValue* args, int value)
{
    const float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    CDialogText caption(&args[2]);
    std::string text = caption.get();
    char number[16];
    snprintf(number, sizeof number, "%d", value);
    text += number;
    DrawTextAt(self, x, y, text.c_str());
}

void F_ActionSetScore(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int score = KZGetInt32(args, 0);
    Score = Argument_Relative ? SaturatedSum(Score, score) : score;
}

void F_ActionIfScore(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetAnswer(result, Action_Compare((double)Score, KZGetReal(args, 0), KZGetInt32(args, 1)));
}

void F_ActionDrawScore(RValue&, CInstance* self, CInstance*, int, RValue* args) { DrawCaptioned(self, args, Score); }

// The arguments are the table display's settings, which this platform does not use: the table
// is drawn in a 200-pixel box in the middle of the room.
void F_ActionHighscoreShow(RValue& result, CInstance* self, CInstance* other, int, RValue*)
{
    if (!Run_Room)
        return;
    const int cx = Run_Room->m_width / 2, cy = Run_Room->m_height / 2;
    RValue box[4];
    const int corners[4] = {cx - HIGHSCORE_HALF, cy - HIGHSCORE_HALF, cx + HIGHSCORE_HALF, cy + HIGHSCORE_HALF};
    for (int i = 0; i < 4; ++i) {
        box[i].val = corners[i];
        box[i].flags = 0;
        box[i].kind = KIND_NUMBER;
    }
    F_DrawHighscore(result, self, other, 4, box);
}

void F_ActionHighscoreClear(RValue&, CInstance*, CInstance*, int, RValue*) { HighScore_Clear(); }

void F_ActionSetLife(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int lives = KZGetInt32(args, 0);
    const int old = Lives;
    Lives = Argument_Relative ? SaturatedSum(old, lives) : lives;
    if (old > 0 && Lives <= 0)
        Perform_Event_All(EVENT_OTHER, EVENT_OTHER_NO_LIVES);
}

void F_ActionIfLife(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetAnswer(result, Action_Compare((double)Lives, KZGetReal(args, 0), KZGetInt32(args, 1)));
}

void F_ActionDrawLife(RValue&, CInstance* self, CInstance*, int, RValue* args) { DrawCaptioned(self, args, Lives); }

// Frame 0 of the sprite once for every life, a sprite width apart.
void F_ActionDrawLifeImages(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    float x = KZGetFloat(args, 0), y = KZGetFloat(args, 1);
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 2));
    if (!sprite || Lives <= 0)
        return;
    Action_Relative(self, x, y);
    for (int k = 0; k < Lives; ++k)
        sprite->Draw(0, x + (float)k * (float)sprite->m_width, y, 1.0f, 1.0f, 0.0f, WHITE, 1.0f);
}

void F_ActionSetHealth(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const double health = KZGetReal(args, 0);
    const double old = Health;
    Health = Action_Amount(health, old);
    if (old > 0.0 && !(Health > 0.0))
        Perform_Event_All(EVENT_OTHER, EVENT_OTHER_NO_HEALTH);
}

void F_ActionIfHealth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetAnswer(result, Action_Compare(Health, KZGetReal(args, 0), KZGetInt32(args, 1)));
}

// The back colour index 0 draws no background; 1 to 16 name a colour, other indices black.
// The bar index 0 runs red, yellow, lime, 1 black, gray, white; 2 to 17 one named colour.
void F_ActionDrawHealth(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    float x1 = KZGetFloat(args, 0), y1 = KZGetFloat(args, 1);
    float x2 = KZGetFloat(args, 2), y2 = KZGetFloat(args, 3);
    const int back = KZGetInt32(args, 4);
    const bool showBack = KZGetBool(args, 4);
    const int bar = KZGetInt32(args, 5);
    Action_Relative(self, x1, y1);
    Action_Relative(self, x2, y2);
    const uint32_t backColour = back >= 1 && back <= NAMED_COUNT ? NAMED_COLOURS[back - 1] : BLACK;
    uint32_t low = BLACK, middle = BLACK, high = BLACK;
    if (bar == 0) {
        low = RED, middle = YELLOW, high = LIME;
    } else if (bar == 1) {
        low = BLACK, middle = GRAY, high = WHITE;
    } else if (bar >= 2 && bar < 2 + NAMED_COUNT) {
        low = middle = high = NAMED_COLOURS[bar - 2];
    }
    GR_Draw_Healthbar(x1, y1, x2, y2, (float)Health, backColour, low, middle, high, 0, showBack, true);
}

void F_ActionSetCaption(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Score_ShowCaptionSet = true;
    Score_ShowCaption = KZGetBool(args, 0);
    HighScore_SetText(Score_Caption, Arg_Text(args, 1));
    Lives_ShowCaption = KZGetBool(args, 2);
    HighScore_SetText(Lives_Caption, Arg_Text(args, 3));
    Health_ShowCaption = KZGetBool(args, 4);
    HighScore_SetText(Health_Caption, Arg_Text(args, 5));
}

const SFunctionEntry s_questions[] = {
    {"action_if_empty", F_ActionIfEmpty, 3},
    {"action_if_collision", F_ActionIfCollision, 3},
    {"action_if", F_ActionIf, 1},
    {"action_if_number", F_ActionIfNumber, 3},
    {"action_if_object", F_ActionIfObject, 3},
    {"action_if_question", F_ActionIfQuestion, 1},
    {"action_if_dice", F_ActionIfDice, 1},
    {"action_if_mouse", F_ActionIfMouse, 1},
    {"action_if_aligned", F_PlaceSnapped, 2},
    {"action_execute_script", F_ActionExecuteScript, 6},
    {"action_inherited", F_EventInherited, 0},
    {"action_if_variable", F_ActionIfVariable, 3},
    {"action_draw_variable", F_ActionDrawVariable, 3},
};

const SFunctionEntry s_score[] = {
    {"action_set_score", F_ActionSetScore, 1},
    {"action_if_score", F_ActionIfScore, 2},
    {"action_draw_score", F_ActionDrawScore, 3},
    {"action_highscore_show", F_ActionHighscoreShow, 11},
    {"action_highscore_clear", F_ActionHighscoreClear, 0},
    {"action_set_life", F_ActionSetLife, 1},
    {"action_if_life", F_ActionIfLife, 2},
    {"action_draw_life", F_ActionDrawLife, 3},
    {"action_draw_life_images", F_ActionDrawLifeImages, 3},
    {"action_set_health", F_ActionSetHealth, 1},
    {"action_if_health", F_ActionIfHealth, 2},
    {"action_draw_health", F_ActionDrawHealth, 6},
    {"action_set_caption", F_ActionSetCaption, 6},
};

} // namespace

void AddActionQuestionFunctions() { Family_Register(s_questions, std::size(s_questions)); }

void AddActionScoreFunctions() { Family_Register(s_score, std::size(s_score)); }

bool KZQSL_action_if_number(int object, int number, int operation)
{
    // The target is passed as given: self and other count no instances.
    return Action_Compare(Command_InstanceNumber(object), number, operation);
}

bool KZQSL_action_if_variable(const RValue& value1, const RValue& value2, int operation)
{
    const int order = KZCompareVal(value1, value2, g_QSLMathEpsilon);
    switch (operation) {
    case 1:
        return order < 0;
    case 2:
        return order > 0;
    case 3:
        return order <= 0;
    case 4:
        return order >= 0;
    default:
        return order == 0;
    }
}
