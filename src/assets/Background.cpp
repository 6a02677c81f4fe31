// Backgrounds.
// TODO: placeholder until graphic assets exist.

#include "assets/Background.h"

void Background_Init() {}
bool Background_Load(const uint8_t*, int, const uint8_t*) { return true; }
void Background_InitTextures() {}
void FINALIZE_Background() {}
