// Backgrounds: the background table.
// TODO: placeholder until backgrounds exist; the table is empty.

#include "assets/Background.h"

bool Background_Exists(int index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int) { return nullptr; }

int Background_Find(const char*) { return -1; }

void Background_Init() {}

bool Background_Load(const uint8_t*, int, const uint8_t*) { return true; }

void Background_InitTextures() {}

void FINALIZE_Background() {}
