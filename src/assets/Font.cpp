// Fonts: the font table.
// TODO: placeholder until fonts exist; the table is empty.

#include "assets/Font.h"

int Font_Find(const char*) { return -1; }

void Font_Init() {}

bool Font_Load(const uint8_t*, int, const uint8_t*) { return true; }

void Font_InitTextures() {}

void FINALIZE_Font_Main() {}
