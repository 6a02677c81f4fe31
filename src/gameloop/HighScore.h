// High scores: the table of the ten best scores with a name each, read from "hiscore.dat" in
// the save area when the built-in functions are set up and written back at shutdown when it
// changed; the table display's texts; a pair of score text coders.
#pragma once

#include "core/RValue.h"

#include <cstdint>

constexpr int HIGHSCORE_COUNT = 10;

struct SHighScore {
    char* name; // owned; null for an entry without a name
    int32_t score;
};

// The table, best first.
extern SHighScore g_hiScores[HIGHSCORE_COUNT];
// Set by every change through HighScore_Add; cleared by reading and writing the file.
extern bool g_HighScore_Changed;
// "hiscore.dat".
extern const char* g_pHiScoreFilename;
// Texts of the table display.
extern RefString* HighScore_Fontname;
extern RefString* HighScore_Caption;
extern RefString* HighScore_Nobody;
extern RefString* HighScore_Esc;
// Settings of the table display: background index (-1 none), border, the colours of the
// background, of a new entry and of the other entries, and the font size.
extern int HighScore_Background;
extern bool HighScore_Border;
extern int HighScore_BackColor;
extern int HighScore_Color1;
extern int HighScore_Color2;
extern int HighScore_Fontsize;
// Replaces one of the display texts with a new string holding a copy of text (null: none).
void HighScore_SetText(RefString*& holder, const char* text);

// Places are 1-based (1 is the best); places outside 1 to 10 give 0 and null and change
// nothing.
int32_t HighScore_Value(int place);
void HighScore_Name(const char** name, int place);
// Inserts (a copy of) name with score above the first lower score; equal scores go below.
void HighScore_Add(const char* name, int32_t score);
// Every entry gets a copy of the default name and score 0.
void HighScore_Clear();
// The table display (nothing on this platform).
void HighScore_Show(int place);
void GetAll(int place, const char** name, int32_t* score);
void GetName(const char** name, int place);
int32_t GetScore(int place);
// Replaces place's name with a copy (empty text for null) and its score.
void SetAll(int place, const char* name, int32_t score);
// Start-up: the default table and texts.
void INITIALIZE_Score();
// Reads "hiscore.dat" when it exists, begins with "HISC" and is as long as it says.
void HighScore_InitLoad();
// Writes "hiscore.dat" when the table changed; frees the table and texts.
void FINALIZE_Score();
// Writes "hiscore.dat" now when the table changed (the changed flag is cleared either way).
void HighScore_Save();
// The score text coders: a new string of capital letters for a score and name, and back.
void EncodeScore(char** text, const char* name, int32_t score);
void DecodeScore(const char* text, char** name, int32_t* score);

class Run_Score {
public:
    // Nothing to create on this platform.
    static void Create() {}
};
