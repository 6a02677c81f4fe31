// Fonts.
// TODO: placeholder until graphic assets exist.

#include "assets/Font.h"

void Font_Init() {}
bool Font_Load(const uint8_t*, int, const uint8_t*) { return true; }
void Font_InitTextures() {}
void FINALIZE_Font_Main() {}
