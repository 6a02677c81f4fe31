// Sprites: the sprite table, named by index and found by name, the fields of a sprite that
// instances read (frame count, size, origin, box, precise flag, kind) and the precise collision
// tests against a sprite's masks.
// TODO: placeholder until graphic assets exist: the table starts empty and only grows by
// Sprite_AddEmpty; sprites have no images, masks or skeletons, so every precise test answers
// as for a sprite without masks (solid wherever the boxes say).
#pragma once

#include "core/KZRect.h"

#include <cstdint>

class CSprite {
public:
    CSprite() = default;
    virtual ~CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // The precise tests. Each gets the frame, the instance's integer box in room pixels, its
    // integer position, scales and angle in degrees, and is called only after the boxes were
    // found to overlap.
    // Sprite against another placed sprite; false when other is null or either has no frames.
    bool PreciseCollision(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                          CSprite* other, int otherFrame, const tagKZRECT* otherBox, int otherX, int otherY,
                          float otherXscale, float otherYscale, float otherAngle);
    // The point (px, py) lies on a solid pixel; false without frames.
    bool PreciseCollisionPoint(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                               int px, int py);
    // A solid pixel lies in the intersection of box and rect; false without frames.
    bool PreciseCollisionRectangle(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                   float angle, const tagKZRECT* rect);
    // A solid pixel lies in the ellipse inscribed in rect; false without frames.
    bool PreciseCollisionEllipse(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale,
                                 float angle, const tagKZRECT* rect);
    // A solid pixel lies on the segment (x1 <= x2); false without frames.
    bool PreciseCollisionLine(int frame, const tagKZRECT* box, int x, int y, float xscale, float yscale, float angle,
                              int x1, int y1, int x2, int y2);

    int32_t m_bboxMode = 0;   // 0 automatic, 1 full image, 2 manual
    tagKZRECT m_bbox;         // in frame pixels, inclusive
    int32_t m_numb = 0;       // frame count
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_xOrigin = 0;
    int32_t m_yOrigin = 0;
    bool m_precise = false;   // per-pixel collision masks
    float m_playbackSpeed = 30.0f;
    int32_t m_playbackSpeedType = 0; // 0 frames per second, 1 frames per game frame
    int32_t m_kind = 0;       // 0 bitmap, 1 vector, 2 skeleton
    int32_t m_index = -1;
    const char* m_pName = nullptr; // belongs to the table

    // Drawing skips the visible-area test while set (a surface target or an ortho view is in
    // place).
    static bool ms_ignoreCull;
};

// Deletes every sprite; the table becomes empty.
void Sprite_Init();
// The number of slots.
int Sprite_Number();
// True when the index is in range and its slot holds a sprite.
bool Sprite_Exists(int index);
// The sprite of that slot, null out of range or for an empty slot.
CSprite* Sprite_Data(int index);
// The sprite's name, "<undefined>" when it does not exist.
const char* Sprite_Name(int index);
// The index of the sprite of that name (exact); -1 when none.
int Sprite_Find(const char* name);
// Appends a new empty sprite (no frames) named "__newsprite" and its index; its index, -1 when
// the table cannot grow.
int Sprite_AddEmpty();
// The "SPRT" reader (accepts the chunk until sprites exist).
bool Sprite_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded sprites (graphics start).
void Sprite_InitTextures();
// Shutdown.
void FINALIZE_Sprite_Class();
void FINALIZE_Sprite_Main();
