// Sprites.
// TODO: placeholder until graphic assets exist.

#include "assets/Sprite.h"

void Sprite_Init() {}
bool Sprite_Load(const uint8_t*, int, const uint8_t*) { return true; }
void Sprite_InitTextures() {}
void FINALIZE_Sprite_Class() {}
void FINALIZE_Sprite_Main() {}
