// Sprite operations whose modules come later: the vector data (vector sprites).
// TODO(vector sprites): placeholders: no vector data is built.

#include "assets/Sprite.h"

bool CSprite::LoadFromKZSFile(const char*, int, int) { return false; }

void CSprite::BuildSWFData(const uint8_t*, int, int, int) {}

void CSprite::ClearSWFData() {}

void CSprite::DrawSWF(int, float, float, float, float, float, float, float, uint32_t, float) {}
