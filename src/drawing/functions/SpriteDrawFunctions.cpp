// The sprite and background drawing script functions and the direct sprite entries of compiled
// code. Each script function reads the subimage (a negative one is the calling instance's
// frame), checks the sprite (a missing one is reported, not fatal), reads the rest of its
// arguments in order and calls one CSprite drawing method. Backgrounds are drawn by CBackground,
// or in the new format by frame 0 of the sprite of that index. The tiled forms tile over the
// running room.
#include "drawing/functions/SpriteTextFunctions.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "drawing/functions/SpriteArgs.h"
#include "gameloop/Run.h"
#include "particles/Skeleton.h"
#include "render/DrawColour.h"
#include "rooms/Room.h"

#include <string>

namespace {

const char* const kNoBackgroundToDraw = "Trying to draw non-existing background.";
// Colour of the plain forms, which take no colour argument. Their alpha is whatever
// GR_Draw_Get_Alpha() returns at the time of the call, while the _ext forms take both from the
// script.
constexpr uint32_t kWhite = 0xFFFFFF;

// The size of the running room, the area the tiled forms cover.
float RoomWidth() { return Run_Room ? (float)Run_Room->m_width : 0.0f; }
// Without a running room both sizes are 0, so the null pointer is never followed and the tiled
// forms get an area of 0 by 0.
float RoomHeight() { return Run_Room ? (float)Run_Room->m_height : 0.0f; }

// Argument i as a float, and as a script colour.
float Float(const RValue* args, int i) { return KZGetFloat(args, i); }
// The cast keeps the bits of a negative number: -1 becomes 0xFFFFFFFF.
uint32_t Colour(const RValue* args, int i) { return (uint32_t)KZGetInt32(args, i); }

// The frame (argument 1) and the sprite (argument 0) of a drawing function; null after the
// message when the sprite does not exist.
CSprite* DrawnSprite(const RValue* args, CInstance* self, int& frame)
{
    // The frame is worked out before the sprite is looked up, so frame is set even when null is
    // returned. Callers declare it uninitialised and rely on this.
    frame = SpriteArg_SubImage(args, 1, self);
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    if (!sprite)
        Error_Show_Action(kNoSpriteToDraw, false);
    return sprite;
}

// True, after the function's message, for a vector or skeleton sprite, which the part-drawing
// functions do not draw.
bool Refused(const CSprite* sprite, const char* function)
{
    // The sprite must not be null, so callers test that first. A kind that is neither bitmap nor
    // vector gets the skeleton text.
    if (sprite->m_kind == SPRITE_KIND_BITMAP)
        return false;
    const std::string message = std::string(function) + (sprite->m_kind == SPRITE_KIND_VECTOR
                                                              ? ": not supported for vector sprites"
                                                              : ": not supported for skeleton based sprites");
    Error_Show_Action(message.c_str(), false);
    return true;
}

// draw_self and its direct entry.
void DrawSelf(CInstance* self)
{
    // Without an instance nothing is drawn and nothing is reported; the message below is for an
    // instance whose sprite index names no sprite.
    if (!self)
        return;
    CSprite* sprite = Sprite_Data(self->i_spriteindex);
    if (!sprite) {
        Error_Show_Action(kNoSpriteToDraw, false);
        return;
    }
    // A skeleton sprite takes its pose from the instance being drawn.
    CSkeletonSprite::ms_drawInstance = self;
    // Every value comes from the instance, and the frame is image_index rounded down: 2.7 draws
    // frame 2. The direct entry KZQSL_draw_self ends up here too, so it also rounds down, while
    // the other direct entries truncate.
    sprite->Draw(SpriteArg_InstanceFrame(self), self->i_x, self->i_y, self->i_imagescalex, self->i_imagescaley,
                 self->i_imageangle, self->i_imageblend, self->i_imagealpha);
    // The pointer is shared static state. It is cleared so that a skeleton sprite drawn later by
    // another function does not take the pose of this instance.
    CSkeletonSprite::ms_drawInstance = nullptr;
}

void F_DrawSelf(RValue&, CInstance* self, CInstance*, int, RValue*) { DrawSelf(self); }

void F_DrawSprite(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    // DrawnSprite fills frame through its reference before the body runs, and has already reported
    // a missing sprite, so the body needs no else branch. The other sprite functions follow the
    // same pattern.
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        const float x = Float(args, 2), y = Float(args, 3);
        sprite->DrawSimple(frame, x, y);
    }
}

void F_DrawSpriteExt(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        // The values go into locals because C++ does not fix the order in which the arguments of
        // one call are evaluated. Separate declarations make the reads run from 2 upwards; the
        // alpha, read inside the call, comes last since all the others are finished by then.
        const float x = Float(args, 2), y = Float(args, 3), xscale = Float(args, 4), yscale = Float(args, 5);
        const float angle = Float(args, 6);
        const uint32_t colour = Colour(args, 7);
        sprite->Draw(frame, x, y, xscale, yscale, angle, colour, Float(args, 8));
    }
}

void F_DrawSpritePos(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The lookup is written out instead of using DrawnSprite, which would turn a negative subimage
    // into the frame of the calling instance.
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    if (!sprite) {
        Error_Show_Action(kNoSpriteToDraw, false);
        return;
    }
    if (Refused(sprite, "draw_sprite_pos"))
        return;
    // The subimage goes to the sprite as it is: -1 is the last frame, not the instance's.
    const int frame = KZGetInt32(args, 1);
    // Four corner points as x, y pairs from arguments 2 to 9; the alpha follows at 10, which makes
    // the 11 arguments of the table. The loop also keeps the reads in order.
    float p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = Float(args, 2 + i);
    sprite->DrawPos(frame, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0xFFFFFFFF, Float(args, 10));
}

void F_DrawSpriteStretched(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        const float x = Float(args, 2), y = Float(args, 3), w = Float(args, 4), h = Float(args, 5);
        // Same drawing call as the _ext form, with white and the current drawing alpha in place of
        // arguments 6 and 7.
        sprite->DrawStretched(frame, x, y, w, h, kWhite, GR_Draw_Get_Alpha());
    }
}

void F_DrawSpriteStretchedExt(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        const float x = Float(args, 2), y = Float(args, 3), w = Float(args, 4), h = Float(args, 5);
        const uint32_t colour = Colour(args, 6);
        sprite->DrawStretched(frame, x, y, w, h, colour, Float(args, 7));
    }
}

// The rectangle (left, top, width, height) and place (x, y) of the part forms, from argument i.
struct SPart {
    float left, top, width, height, x, y;
    // Members are initialised in the order they are declared, whatever the order of this list, so
    // the declaration order above decides the order in which the arguments are read. Keep the two
    // the same.
    SPart(const RValue* args, int i)
        : left(Float(args, i)), top(Float(args, i + 1)), width(Float(args, i + 2)), height(Float(args, i + 3)),
          x(Float(args, i + 4)), y(Float(args, i + 5))
    {
    }
};

void F_DrawSpritePart(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    CSprite* sprite = DrawnSprite(args, self, frame);
    // The null test must stand first, since Refused reads the sprite's kind. Either way the
    // message has been shown, and the remaining arguments are not read.
    if (!sprite || Refused(sprite, "draw_sprite_part"))
        return;
    // From argument 2 the rectangle takes 2 to 5 and the place 6 and 7, so whatever a longer form
    // adds starts at 8.
    const SPart p(args, 2);
    sprite->DrawPart(frame, p.left, p.top, p.width, p.height, p.x, p.y, 1, 1, kWhite, GR_Draw_Get_Alpha());
}

void F_DrawSpritePartExt(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    CSprite* sprite = DrawnSprite(args, self, frame);
    if (!sprite || Refused(sprite, "draw_sprite_part_ext"))
        return;
    const SPart p(args, 2);
    const float xscale = Float(args, 8), yscale = Float(args, 9);
    const uint32_t colour = Colour(args, 10);
    sprite->DrawPart(frame, p.left, p.top, p.width, p.height, p.x, p.y, xscale, yscale, colour, Float(args, 11));
}

void F_DrawSpriteGeneral(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    CSprite* sprite = DrawnSprite(args, self, frame);
    if (!sprite || Refused(sprite, "draw_sprite_general"))
        return;
    // After the rectangle and place in 2 to 7 come the scales and angle in 8 to 10, four colours
    // in 11 to 14 and the alpha in 15, 16 arguments in all.
    const SPart p(args, 2);
    const float xscale = Float(args, 8), yscale = Float(args, 9), angle = Float(args, 10);
    const uint32_t c1 = Colour(args, 11), c2 = Colour(args, 12), c3 = Colour(args, 13), c4 = Colour(args, 14);
    sprite->DrawGeneral(frame, p.left, p.top, p.width, p.height, p.x, p.y, xscale, yscale, angle, c1, c2, c3, c4,
                        Float(args, 15));
}

void F_DrawSpriteTiled(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        const float x = Float(args, 2), y = Float(args, 3);
        // Tiles in both directions at scale 1 over an area that starts at 0, 0 and has the size of
        // the room; x and y set the position passed to the tiler, not the area.
        sprite->DrawTiled(frame, x, y, 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(), kWhite,
                          GR_Draw_Get_Alpha());
    }
}

void F_DrawSpriteTiledExt(RValue&, CInstance* self, CInstance*, int, RValue* args)
{
    int frame;
    if (CSprite* sprite = DrawnSprite(args, self, frame)) {
        const float x = Float(args, 2), y = Float(args, 3), xscale = Float(args, 4), yscale = Float(args, 5);
        const uint32_t colour = Colour(args, 6);
        sprite->DrawTiled(frame, x, y, xscale, yscale, true, true, 0, 0, RoomWidth(), RoomHeight(), colour,
                          Float(args, 7));
    }
}

// Frame 0 of a sprite drawn through the background drawing interface (the new format).
struct SSpriteBackground {
    // Borrowed from the sprite table and not deleted here. The methods repeat the names and
    // parameter lists that the lambdas below use on a CBackground, with frame 0 put in front, so a
    // call added to one of those lambdas has to exist on both types.
    CSprite* s;
    void DrawSimple(float x, float y) { s->DrawSimple(0, x, y); }
    void Draw(float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha)
    {
        s->Draw(0, x, y, xscale, yscale, angle, colour, alpha);
    }
    void DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha)
    {
        s->DrawStretched(0, x, y, w, h, colour, alpha);
    }
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha)
    {
        s->DrawPart(0, left, top, width, height, x, y, xscale, yscale, colour, alpha);
    }
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
    {
        s->DrawGeneral(0, left, top, width, height, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
    }
    void DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left, float top,
                   float width, float height, uint32_t colour, float alpha)
    {
        s->DrawTiled(0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour, alpha);
    }
};

// Calls draw with the background of argument 0 (a CBackground, or in the new format frame 0 of
// the sprite of that index); the message when there is none.
template <class F>
void WithBackground(const RValue* args, F draw)
{
    // The format flag alone decides which table the index refers to; a failed lookup in one is not
    // tried in the other. The remaining arguments are read inside draw, so they stay unread when
    // there is no background.
    const int index = KZGetInt32(args, 0);
    if (g_isTolvar) {
        if (CSprite* sprite = Sprite_Data(index)) {
            // The adapter lives on the stack for the length of this call, so draw must not keep a
            // reference to it.
            SSpriteBackground background{sprite};
            draw(background);
            return;
        }
    } else if (CBackground* background = Background_Data(index)) {
        draw(*background);
        return;
    }
    Error_Show_Action(kNoBackgroundToDraw, false);
}

void F_DrawBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The auto& parameter makes the compiler build this body twice, once for CBackground and once
    // for SSpriteBackground. Both versions must compile, whichever format the game uses.
    WithBackground(args, [&](auto& b) {
        const float x = Float(args, 1), y = Float(args, 2);
        b.DrawSimple(x, y);
    });
}

void F_DrawBackgroundExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        // There is no subimage argument, so each position is one lower than in the sprite form: x
        // is argument 1 and the alpha 7, against 2 and 8 in F_DrawSpriteExt.
        const float x = Float(args, 1), y = Float(args, 2), xscale = Float(args, 3), yscale = Float(args, 4);
        const float angle = Float(args, 5);
        const uint32_t colour = Colour(args, 6);
        b.Draw(x, y, xscale, yscale, angle, colour, Float(args, 7));
    });
}

void F_DrawBackgroundStretched(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const float x = Float(args, 1), y = Float(args, 2), w = Float(args, 3), h = Float(args, 4);
        b.DrawStretched(x, y, w, h, kWhite, GR_Draw_Get_Alpha());
    });
}

void F_DrawBackgroundStretchedExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const float x = Float(args, 1), y = Float(args, 2), w = Float(args, 3), h = Float(args, 4);
        const uint32_t colour = Colour(args, 5);
        b.DrawStretched(x, y, w, h, colour, Float(args, 6));
    });
}

void F_DrawBackgroundPart(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        // From argument 1 the rectangle and place end at 6, so the extra values of the _ext and
        // general forms start at 7. Unlike the sprite forms, there is no Refused test before the
        // drawing.
        const SPart p(args, 1);
        b.DrawPart(p.left, p.top, p.width, p.height, p.x, p.y, 1, 1, kWhite, GR_Draw_Get_Alpha());
    });
}

void F_DrawBackgroundPartExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const SPart p(args, 1);
        const float xscale = Float(args, 7), yscale = Float(args, 8);
        const uint32_t colour = Colour(args, 9);
        b.DrawPart(p.left, p.top, p.width, p.height, p.x, p.y, xscale, yscale, colour, Float(args, 10));
    });
}

void F_DrawBackgroundGeneral(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const SPart p(args, 1);
        const float xscale = Float(args, 7), yscale = Float(args, 8), angle = Float(args, 9);
        const uint32_t c1 = Colour(args, 10), c2 = Colour(args, 11), c3 = Colour(args, 12), c4 = Colour(args, 13);
        b.DrawGeneral(p.left, p.top, p.width, p.height, p.x, p.y, xscale, yscale, angle, c1, c2, c3, c4,
                      Float(args, 14));
    });
}

void F_DrawBackgroundTiled(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const float x = Float(args, 1), y = Float(args, 2);
        b.DrawTiled(x, y, 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(), kWhite, GR_Draw_Get_Alpha());
    });
}

void F_DrawBackgroundTiledExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    WithBackground(args, [&](auto& b) {
        const float x = Float(args, 1), y = Float(args, 2), xscale = Float(args, 3), yscale = Float(args, 4);
        const uint32_t colour = Colour(args, 5);
        b.DrawTiled(x, y, xscale, yscale, true, true, 0, 0, RoomWidth(), RoomHeight(), colour, Float(args, 6));
    });
}

// The number is the count of arguments, one more than the highest index the handler reads:
// draw_sprite_general reads 0 to 15 and has 16. A handler that reads a further argument needs a
// new number here.
const SFunctionEntry s_sprites[] = {
    {"draw_self", F_DrawSelf, 0, false},
    {"draw_sprite", F_DrawSprite, 4, false},
    {"draw_sprite_ext", F_DrawSpriteExt, 9, true},
    {"draw_sprite_pos", F_DrawSpritePos, 11, false},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6, false},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8, true},
    {"draw_sprite_part", F_DrawSpritePart, 8, false},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12, true},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16, true},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4, false},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8, true},
};

// Kept apart from the sprite table because each has its own init function. The counts are one
// lower than those of the matching sprite functions, for want of a subimage.
const SFunctionEntry s_backgrounds[] = {
    {"draw_background", F_DrawBackground, 3, false},
    {"draw_background_ext", F_DrawBackgroundExt, 8, true},
    {"draw_background_stretched", F_DrawBackgroundStretched, 5, false},
    {"draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7, true},
    {"draw_background_part", F_DrawBackgroundPart, 7, false},
    {"draw_background_part_ext", F_DrawBackgroundPartExt, 11, true},
    {"draw_background_general", F_DrawBackgroundGeneral, 15, true},
    {"draw_background_tiled", F_DrawBackgroundTiled, 3, false},
    {"draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7, true},
};

// The frame of a direct entry: a negative subimage is the instance's image_index truncated.
int EntryFrame(const CInstance* self, int subimg)
{
    // Truncation and rounding down differ for negative values alone: an image_index of -0.5 gives
    // frame 0 here but -1 in the script functions, and 2.7 gives 2 in both.
    return subimg < 0 ? SpriteArg_InstanceFrame(self, true) : subimg;
}

} // namespace

void InitSpriteDrawFunctions() { Family_Register(s_sprites, sizeof s_sprites / sizeof s_sprites[0]); }

void InitBackgroundDrawFunctions() { Family_Register(s_backgrounds, sizeof s_backgrounds / sizeof s_backgrounds[0]); }

void KZQSL_draw_self(CInstance* self) { DrawSelf(self); }

// The direct entries get typed values, so no argument is converted. A missing sprite draws nothing
// and shows no message, unlike in F_DrawSprite.
void KZQSL_draw_sprite(CInstance* self, int sprite, int subimg, float x, float y)
{
    if (CSprite* s = Sprite_Data(sprite))
        s->DrawSimple(EntryFrame(self, subimg), x, y);
}

void KZQSL_draw_sprite_ext(CInstance* self, int sprite, int subimg, float x, float y, float xscale, float yscale,
                           float angle, int colour, float alpha)
{
    // The signed colour is cast with its bits unchanged, as Colour does for the script functions.
    if (CSprite* s = Sprite_Data(sprite))
        s->Draw(EntryFrame(self, subimg), x, y, xscale, yscale, angle, (uint32_t)colour, alpha);
}

void KZQSL_draw_sprite_part(CInstance* self, int sprite, int subimg, float left, float top, float width, float height,
                            float x, float y)
{
    // Uses the same fixed scale of 1, white and current drawing alpha as F_DrawSpritePart.
    if (CSprite* s = Sprite_Data(sprite))
        s->DrawPart(EntryFrame(self, subimg), left, top, width, height, x, y, 1, 1, kWhite, GR_Draw_Get_Alpha());
}
