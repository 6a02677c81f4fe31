// Sprite operations whose modules come later: the run-time image loaders and the grab of
// texture-page frames (sprite images at run time), and the vector data (vector sprites).
// TODO(run-time sprite images, vector sprites): placeholders: every load fails and no vector
// data is built.

#include "assets/Sprite.h"

bool CSprite::LoadFromFile(const char*, int, bool, bool, bool, bool, int, int, bool) { return false; }

bool CSprite::LoadFromJPEGData(const uint8_t*, int, int, bool, bool, bool, int, int, bool) { return false; }

bool CSprite::LoadFromGIFData(const uint8_t*, int, int, bool, bool, bool, int, int, bool) { return false; }

bool CSprite::LoadFromPNGData(const uint8_t*, int, int, bool, bool, bool, int, int, bool) { return false; }

bool CSprite::LoadFromData(const uint32_t*, int, int, int, bool, bool, bool, int, int, bool) { return false; }

bool CSprite::LoadFromKZSFile(const char*, int, int) { return false; }

bool CSprite::GenerateBitmapData() { return false; }

void CSprite::BuildSWFData(const uint8_t*, int, int, int) {}

void CSprite::ClearSWFData() {}

void CSprite::DrawSWF(int, float, float, float, float, float, float, float, uint32_t, float) {}
