// The high-score table for scripts: the settings of its display (which does nothing on this
// platform), adding, clearing and reading entries, and drawing the ten places as two columns of
// text, names left-aligned at x1 and scores right-aligned at x2.

#include "gameplay/HighscoreFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/MemoryManager.h"
#include "gameloop/HighScore.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "assets/GraphicsText.h"

#include <cstdio>
#include <iterator>

namespace {

// The table display does not use the place it is given.
constexpr int SHOW_PLACE = 0;
// Separation and wrap width that mean the font's own line height and no wrapping.
constexpr int TEXT_DEFAULT = -1;

void F_HighscoreShow(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    KZGetInt32(args, 0);
    HighScore_Show(SHOW_PLACE);
    IO_Clear();
}

void F_HighscoreSetBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    HighScore_Background = KZGetInt32(args, 0);
}

void F_HighscoreSetBorder(RValue&, CInstance*, CInstance*, int, RValue* args) { HighScore_Border = KZGetBool(args, 0); }

void F_HighscoreSetFont(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (const char* name = KZGetString(args, 0)) {
        HighScore_SetText(HighScore_Fontname, name);
        HighScore_Fontsize = KZGetInt32(args, 1);
    }
}

void F_HighscoreSetStrings(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    HighScore_SetText(HighScore_Caption, KZGetString(args, 0));
    HighScore_SetText(HighScore_Nobody, KZGetString(args, 1));
    HighScore_SetText(HighScore_Esc, KZGetString(args, 2));
}

void F_HighscoreSetColors(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    HighScore_BackColor = KZGetInt32(args, 0);
    HighScore_Color1 = KZGetInt32(args, 1);
    HighScore_Color2 = KZGetInt32(args, 2);
}

// highscore_show_ext(score, background, border, colour 1, colour 2, font name, font size).
void F_HighscoreShowExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    HighScore_Background = KZGetInt32(args, 1);
    HighScore_Border = KZGetBool(args, 2);
    HighScore_Color1 = KZGetInt32(args, 3);
    HighScore_Color2 = KZGetInt32(args, 4);
    HighScore_SetText(HighScore_Fontname, KZGetString(args, 5));
    HighScore_Fontsize = KZGetInt32(args, 6);
    KZGetInt32(args, 0);
    HighScore_Show(SHOW_PLACE);
    IO_Clear();
}

void F_HighscoreClear(RValue&, CInstance*, CInstance*, int, RValue*) { HighScore_Clear(); }

void F_HighscoreAdd(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    HighScore_Add(Arg_Text(args, 0), KZGetInt32(args, 1));
}

void F_HighscoreAddCurrent(RValue&, CInstance*, CInstance*, int, RValue*)
{
    HighScore_Add("DEFAULT", Score);
    IO_Clear();
}

void F_HighscoreValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, HighScore_Value(KZGetInt32(args, 0)));
}

void F_HighscoreName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* name = nullptr;
    HighScore_Name(&name, KZGetInt32(args, 0));
    KZCreateString(&result, name ? name : "");
}

void DrawText(float x, float y, const char* text) { GR_Text_Draw(x, y, text, TEXT_DEFAULT, TEXT_DEFAULT); }

const SFunctionEntry s_functions[] = {
    {"highscore_show", F_HighscoreShow, 1},
    {"highscore_set_background", F_HighscoreSetBackground, 1},
    {"highscore_set_border", F_HighscoreSetBorder, 1},
    {"highscore_set_font", F_HighscoreSetFont, 3},
    {"highscore_set_strings", F_HighscoreSetStrings, 3},
    {"highscore_set_colors", F_HighscoreSetColors, 3},
    {"highscore_show_ext", F_HighscoreShowExt, 7},
    {"highscore_clear", F_HighscoreClear, 0},
    {"highscore_add", F_HighscoreAdd, 2},
    {"highscore_add_current", F_HighscoreAddCurrent, 0},
    {"highscore_value", F_HighscoreValue, 1},
    {"highscore_name", F_HighscoreName, 1},
    {"draw_highscore", F_DrawHighscore, 4},
};

} // namespace

// draw_highscore(x1, y1, x2, y2): the places 1 to 10 a tenth of the height apart (in whole
// pixels, so a height below 10 puts them all on y1; y2 above y1 runs them upwards).
void F_DrawHighscore(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int x1 = KZGetInt32(args, 0);
    const int y1 = KZGetInt32(args, 1);
    const int x2 = KZGetInt32(args, 2);
    const int step = (int)(((int64_t)KZGetInt32(args, 3) - y1) / HIGHSCORE_COUNT);
    int64_t y = y1;
    for (int place = 1; place <= HIGHSCORE_COUNT; ++place, y += step) {
        const char* name = nullptr;
        HighScore_Name(&name, place);
        if (name)
            DrawText((float)x1, (float)y, name);
        char score[256];
        snprintf(score, sizeof score, "%d", HighScore_Value(place));
        // In 64 bits: x2 may be any int and the text as wide.
        DrawText((float)((int64_t)x2 - GR_Text_Width(score, TEXT_DEFAULT, TEXT_DEFAULT)), (float)y, score);
    }
}

void AddHighscoreFunctions() { Family_Register(s_functions, std::size(s_functions)); }
