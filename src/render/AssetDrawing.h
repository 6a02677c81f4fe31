// What the platform draws with the assets' text, sprites and backgrounds (the messages drawn in
// the game's window), registered by assets at start-up (AssetDrawing_Set, from
// CoreHooks_Install). A call that was never registered says so once on stderr and draws
// nothing.
#pragma once

#include <cstdint>

class CBackground;
class CSprite;

struct SAssetDrawing {
    // The text block's width and height, and the block drawn at (x, y) in the draw colour
    // (GR_Text_Width, GR_Text_Height, GR_Text_Draw).
    int (*textWidth)(const char* text, int separation, int width);
    int (*textHeight)(const char* text, int separation, int width);
    void (*textDraw)(float x, float y, const char* text, int separation, int width);
    // A sprite's frame count and size.
    void (*spriteSize)(const CSprite* sprite, int& frames, int& width, int& height);
    // A sprite's frame or a background stretched over the rectangle.
    void (*spriteDrawStretched)(CSprite* sprite, int frame, float x, float y, float w, float h, uint32_t colour,
                                float alpha);
    void (*backgroundDrawStretched)(CBackground* background, float x, float y, float w, float h, uint32_t colour,
                                    float alpha);
};

// Registers the assets' drawing.
void AssetDrawing_Set(const SAssetDrawing& drawing);
// The registered drawing.
extern SAssetDrawing g_AssetDrawing;
