// The sprite resource functions: queries of a sprite's properties, changes of its origin, box
// and collision settings, sprites made from the screen, surfaces, files and URLs, copies,
// merges, PNG saves and deletion. Each looks the sprite up by id on every call, checks its kind
// and calls one operation of the sprite module. Registered by InitSpriteResourceFunctions with
// the prefetch, cache-size and speed names of PrefetchFunctions.h at their places.

#include "drawing/functions/PrefetchFunctions.h"
#include "drawing/functions/ResourceFunctions.h"
#include "drawing/functions/ResourceSupport.h"

#include "render/Bitmap.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/Bitmap32.h"
#include "rooms/Room.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// ---- Queries ----

// The query's sprite; null when absent, after presetting the absent result.
const CSprite* Query(RValue& result, RValue* args, double absent)
{
    // When this returns null the result has already been written, so a caller has nothing left to
    // do but return.
    const CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    if (!sprite)
        Result_SetReal(result, absent);
    return sprite;
}

// A query answering an integer property of the sprite, or -1.
template <typename F>
void QueryInt(RValue& result, RValue* args, F property)
{
    // The property runs on an existing sprite only, so the lambdas below need no null test. Its
    // value is widened to double, the type of script numbers.
    if (const CSprite* sprite = Query(result, args, -1.0))
        Result_SetReal(result, (double)property(*sprite));
}

void F_SpriteExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Sprite_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_SpriteGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetString(result, Sprite_Name(KZGetInt32(args, 0)));
}

void F_SpriteGetNumber(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A missing sprite answers -1, so it can be told from a sprite that has 0 frames.
    QueryInt(result, args, [](const CSprite& s) { return s.m_numb; });
}

void F_SpriteGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_width; });
}

void F_SpriteGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_height; });
}

void F_SpriteGetXoffset(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_xOrigin; });
}

void F_SpriteGetYoffset(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_yOrigin; });
}

void F_SpriteGetBboxMode(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_bboxMode; });
}

void F_SpriteGetBboxLeft(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The four box queries return the stored edges as they are. An edge may itself be -1, so that
    // answer does not prove that the sprite is missing; sprite_exists does.
    QueryInt(result, args, [](const CSprite& s) { return s.m_bbox.left; });
}

void F_SpriteGetBboxRight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_bbox.right; });
}

void F_SpriteGetBboxTop(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_bbox.top; });
}

void F_SpriteGetBboxBottom(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_bbox.bottom; });
}

void F_SpriteGetTransparent(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The flag queries have three answers: 1, 0 and, for a missing sprite, -1. Code that treats
    // any number but 0 as true would misread the last.
    QueryInt(result, args, [](const CSprite& s) { return s.m_transparent ? 1 : 0; });
}

void F_SpriteGetSmooth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_smooth ? 1 : 0; });
}

void F_SpriteGetPreload(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_preload ? 1 : 0; });
}

void F_SpriteGetPrecise(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CSprite& s) { return s.m_precise ? 1 : 0; });
}

// ---- Changes ----

// Marks every instance of the running room (active, then deactivated) that shows the sprite,
// so its box and collision-tree entry are recomputed before the next use. The successor is read
// before an instance is marked.
void MarkInstancesAsDirty(int id)
{
    // With no running room there are no instance lists to walk, and the change to the sprite
    // itself still stands.
    if (!Run_Room)
        return;
    for (CInstance* first : {Run_Room->m_Active.m_pFirst, Run_Room->m_Deactive.m_pFirst}) {
        for (CInstance* inst = first; inst;) {
            CInstance* next = inst->i_next;
            // Instances are matched by the id, not by the sprite pointer, so callers pass on the
            // id they looked up.
            if (inst->i_spriteindex == id)
                inst->MarkBBoxDirty();
            inst = next;
        }
    }
}

void F_SpriteSetOffset(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // All arguments are converted before the lookup, so a bad argument is dealt with in the same
    // way whether or not the sprite exists. The other setters keep this order.
    const int id = KZGetInt32(args, 0);
    const int xoff = KZGetInt32(args, 1);
    const int yoff = KZGetInt32(args, 2);
    if (CSprite* sprite = Sprite_Data(id)) {
        // The origin is written straight into the sprite, which tells no instance about it. Boxes
        // already computed with the old origin would stay in use without the marking that follows.
        sprite->m_xOrigin = xoff;
        sprite->m_yOrigin = yoff;
        MarkInstancesAsDirty(id);
    }
}

void F_SpriteSetBboxMode(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int mode = KZGetInt32(args, 1);
    if (CSprite* sprite = Sprite_Data(id)) {
        // The sprite changes first and the instances are marked second, so a box recomputed from
        // now on sees the new mode.
        sprite->SetBoundingBoxMode(mode);
        MarkInstancesAsDirty(id);
    }
}

void F_SpriteSetBbox(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // Braces evaluate their items from left to right, so arguments 1 to 4 are read in order, which
    // the parentheses of a function call would not promise.
    const tagKZRECT box{KZGetInt32(args, 1), KZGetInt32(args, 2), KZGetInt32(args, 3), KZGetInt32(args, 4)};
    if (CSprite* sprite = Sprite_Data(id)) {
        sprite->SetBoundingBox(box);
        MarkInstancesAsDirty(id);
    }
}

void F_SpriteSetPrecise(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // Only numbers above 0 count as true: 1 turns precise checking on, while 0 and -1 both turn it
    // off.
    const bool precise = KZGetInt32(args, 1) > 0;
    CSprite* sprite = Sprite_Data(id);
    if (!sprite)
        return;
    // A sprite that is not a bitmap needs masks already there to be precise. Bitmap sprites pass
    // whatever their mask count, and turning precise checking off is allowed for every kind.
    if (precise && sprite->m_kind != SPRITE_KIND_BITMAP && sprite->m_numMasks == 0) {
        Error_Show_Action("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                          "generated",
                          false);
        return;
    }
    sprite->SetCollisionChecking(precise);
    MarkInstancesAsDirty(id);
}

void F_SpriteSetAlphaFromSprite(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    const CSprite* source = Sprite_Data(KZGetInt32(args, 1));
    // A missing sprite on either side ends the call without a message; the messages below are
    // about the kind alone.
    if (!sprite || !source)
        return;
    // The sprite to change is tested first, so when neither is a bitmap sprite the message names
    // that one. The test is against the bitmap kind, so a skeleton sprite gets the vector text as
    // well.
    if (sprite->m_kind != SPRITE_KIND_BITMAP)
        Error_Show_Action("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                          "vector sprite",
                          false);
    else if (source->m_kind != SPRITE_KIND_BITMAP)
        Error_Show_Action("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                          "transparency from is a vector sprite",
                          false);
    else
        sprite->SetAlphaFromSprite(source);
}

void F_SpriteCollisionMask(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    const bool separate = KZGetInt32(args, 1) > 0;
    const int bboxMode = KZGetInt32(args, 2);
    const tagKZRECT box{KZGetInt32(args, 3), KZGetInt32(args, 4), KZGetInt32(args, 5), KZGetInt32(args, 6)};
    const int kind = KZGetInt32(args, 7);
    const int tolerance = KZGetInt32(args, 8);
    // All nine arguments have been converted by now. A missing sprite, or one without frames to
    // build masks from, is left alone silently.
    if (!sprite || sprite->m_numb <= 0)
        return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Error_Show_Action("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Asking for a mask turns precise checking on whatever the kind argument says, and it is set
    // before the masks are computed.
    sprite->m_precise = true;
    sprite->ComputeMask(separate, bboxMode, box, kind, tolerance);
}

// ---- Sprites from pixels ----

// The settings of CSprite::CreateFromBitmap.
struct SCreateSettings {
    // CreateSettings fills this by position and not by name. Four bools in a row would swap
    // without a compile error, so a change of order here has to be made in both of its return
    // statements.
    bool precise, transparent, smooth, preload;
    int xorig, yorig;
    bool keepAlpha;
};

// The settings after the rectangle (at argument first): the registered layout (remove back,
// smooth, xorig, yorig) or the longer one (precise, transparent, smooth, preload, xorig, yorig).
SCreateSettings CreateSettings(int argc, RValue* args, int first, bool longer, bool preloadShort, bool keepAlphaLong)
{
    // The two bools at the end cover what a layout cannot express: preloadShort is the preload
    // setting of the short layout, which has no argument for it, and keepAlphaLong the alpha
    // setting of the long one.
    if (longer)
        return {Arg_FlagIfPassed(argc, args, first), Arg_FlagIfPassed(argc, args, first + 1),
                Arg_FlagIfPassed(argc, args, first + 2), Arg_FlagIfPassed(argc, args, first + 3),
                Arg_IntIfPassed(argc, args, first + 4), Arg_IntIfPassed(argc, args, first + 5), keepAlphaLong};
    const bool removeBack = Arg_FlagIfPassed(argc, args, first);
    const bool smooth = Arg_FlagIfPassed(argc, args, first + 1);
    // The short layout is always precise, and removing the background and keeping the alpha
    // exclude each other: remove back 1 gives transparent true and keepAlpha false, and 0 gives
    // the reverse. The braces read xorig before yorig.
    return {true, removeBack, smooth, preloadShort, Arg_IntIfPassed(argc, args, first + 2),
            Arg_IntIfPassed(argc, args, first + 3), !removeBack};
}

// Appends the empty sprite first (its id is the result even when nothing could be read), then
// reads the rectangle and builds the sprite's frame from it.
template <typename Read>
void CreateFrom(RValue& result, Read read, const SCreateSettings& s)
{
    // The settings were built by the caller before this function was entered, so all script
    // arguments have been read by the time the new sprite is added. Only the pixels are read
    // afterwards, through the callable.
    const int id = Sprite_AddEmpty();
    Result_SetReal(result, (double)id);
    // The pointer owns the bitmap and frees it on return, so CreateFromBitmap may use it during
    // the call but must not hold on to it. When nothing was read, the sprite stays empty.
    std::unique_ptr<IBitmap> bitmap(read());
    if (bitmap)
        Sprite_Data(id)->CreateFromBitmap(bitmap.get(), s.precise, s.transparent, s.smooth, s.preload, s.xorig,
                                          s.yorig, s.keepAlpha);
}

void F_SpriteCreateFromScreen(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int x = Arg_IntIfPassed(argc, args, 0), y = Arg_IntIfPassed(argc, args, 1);
    const int w = Arg_IntIfPassed(argc, args, 2), h = Arg_IntIfPassed(argc, args, 3);
    // Exactly 8 arguments mean the short layout: rectangle in 0 to 3, remove back 4, smooth 5,
    // xorig 6, yorig 7. Any other count takes the long one, whose six settings fill 4 to 9. The
    // short form preloads and the long one does not keep the alpha.
    CreateFrom(
        result, [&] { return Resource_ReadScreen(x, y, w, h); }, CreateSettings(argc, args, 4, argc != 8, true, false));
}

void F_SpriteCreateFromSurface(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int surface = Arg_IntIfPassed(argc, args, 0);
    const int x = Arg_IntIfPassed(argc, args, 1), y = Arg_IntIfPassed(argc, args, 2);
    const int w = Arg_IntIfPassed(argc, args, 3), h = Arg_IntIfPassed(argc, args, 4);
    // The surface id shifts everything by one: 5 + 4 = 9 arguments for the short layout and 5 + 6
    // = 11 for the long one. Here 11 alone selects the long layout, and both fixed settings are
    // the opposite of the screen version's.
    CreateFrom(
        result, [&] { return Resource_ReadSurface(surface, x, y, w, h); },
        CreateSettings(argc, args, 5, argc == 11, false, true));
}

// sprite_add_from_screen and _from_surface: a frame appended to a sprite that holds its own
// frame bitmaps. NOTE: a sprite still drawing from the data file's pages is refused before any
// read, as sprite_merge refuses it: appending there would lose its frames.
template <typename Read>
void AddFrom(int id, Read read, bool removeBack, bool smooth, const char* name)
{
    CSprite* sprite = Sprite_Data(id);
    if (!sprite)
        return;
    // Room for the longest function name passed in plus the text around it; snprintf cuts a longer
    // message short rather than write past the end.
    char text[128];
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        snprintf(text, sizeof text, "%s: not supported with vector sprites", name);
        Error_Show_Action(text, false);
        return;
    }
    if (sprite->DrawsFromWADEntries()) {
        snprintf(text, sizeof text, "%s() requires the destination sprite to have been duplicated", name);
        Error_Show_Action(text, false);
        return;
    }
    // The read is passed as a callable so that it runs here, after all checks; a refused call
    // never touches the screen or surface. A failed read adds no frame and shows no message.
    std::unique_ptr<IBitmap> bitmap(read());
    if (bitmap)
        sprite->AddFromBitmap(bitmap.get(), removeBack, smooth, !removeBack);
}

void F_SpriteAddFromScreen(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2), w = KZGetInt32(args, 3), h = KZGetInt32(args, 4);
    const bool removeBack = KZGetInt32(args, 5) > 0;
    const bool smooth = KZGetInt32(args, 6) > 0;
    // Both lambdas capture by reference, which works because AddFrom calls them before this
    // function returns and does not store them.
    AddFrom(
        id, [&] { return Resource_ReadScreen(x, y, w, h); }, removeBack, smooth, "sprite_add_from_screen");
}

void F_SpriteAddFromSurface(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int surface = KZGetInt32(args, 1);
    const int x = KZGetInt32(args, 2), y = KZGetInt32(args, 3), w = KZGetInt32(args, 4), h = KZGetInt32(args, 5);
    const bool removeBack = KZGetInt32(args, 6) > 0;
    const bool smooth = KZGetInt32(args, 7) > 0;
    AddFrom(
        id, [&] { return Resource_ReadSurface(surface, x, y, w, h); }, removeBack, smooth, "sprite_add_from_surface");
}

// ---- Sprites from files ----

void F_SpriteAdd(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Set before the work so that a result is in place however the call goes on; the id from
    // Sprite_Add overwrites it below.
    Result_SetReal(result, -1.0);
    const char* name = KZGetString(args, 0);
    const int frames = Arg_IntIfPassed(argc, args, 1);
    int id;
    // With 6 arguments, 2 and 3 are the middle two flags and 4 and 5 the origin, while the outer
    // two flags are fixed to false. Any other count reads all four flags from 2 to 5 and the
    // origin from 6 and 7.
    if (argc == 6) {
        id = Sprite_Add(name, frames, false, Arg_FlagIfPassed(argc, args, 2), Arg_FlagIfPassed(argc, args, 3), false,
                        Arg_IntIfPassed(argc, args, 4), Arg_IntIfPassed(argc, args, 5));
    } else {
        id = Sprite_Add(name, frames, Arg_FlagIfPassed(argc, args, 2), Arg_FlagIfPassed(argc, args, 3),
                        Arg_FlagIfPassed(argc, args, 4), Arg_FlagIfPassed(argc, args, 5),
                        Arg_IntIfPassed(argc, args, 6), Arg_IntIfPassed(argc, args, 7));
    }
    Result_SetReal(result, (double)id);
}

void F_SpriteReplace(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetReal(result, -1.0);
    const int id = KZGetInt32(args, 0);
    // There are three answers: -1 for a missing sprite or an argument count other than 7 or 9, 0
    // when the load fails and 1 when it succeeds.
    if (!Sprite_Exists(id) || (argc != 7 && argc != 9))
        return;
    const char* name = KZGetString(args, 1);
    const int frames = KZGetInt32(args, 2);
    bool loaded;
    // The short form fixes the outer two flags to true, where F_SpriteAdd fixes them to false, so
    // the same file can come out with different settings through the two functions. Arguments 3
    // and 4 are the middle flags, 5 and 6 the origin.
    if (argc == 7)
        loaded = Sprite_Replace(id, name, frames, true, KZGetInt32(args, 3) > 0, KZGetInt32(args, 4) > 0, true,
                                KZGetInt32(args, 5), KZGetInt32(args, 6));
    else
        loaded = Sprite_Replace(id, name, frames, KZGetInt32(args, 3) > 0, KZGetInt32(args, 4) > 0,
                                KZGetInt32(args, 5) > 0, KZGetInt32(args, 6) > 0, KZGetInt32(args, 7),
                                KZGetInt32(args, 8));
    Result_SetReal(result, loaded ? 1.0 : 0.0);
}

void F_SpriteAddSprite(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_Unsupported(result); }

void F_SpriteReplaceSprite(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_Unsupported(result); }

// ---- Copies, deletion ----

void F_SpriteDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // Failure is -1 here and not 0 as in sound_delete, so a script has to compare with 1 or test
    // the sign.
    Result_SetReal(result, Sprite_Delete(id) ? 1.0 : -1.0);
}

void F_SpriteDuplicate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const CSprite* sprite = Sprite_Data(id);
    if (!sprite) {
        Result_SetReal(result, -1.0);
    } else if (sprite->m_kind == SPRITE_KIND_SKELETON) {
        Error_Show_Action("sprite_duplicate: not supported for skeleton based sprites", false);
    } else if (sprite->m_kind == SPRITE_KIND_VECTOR) {
        Error_Show_Action("sprite_duplicate: not supported for vector sprites", false);
    } else {
        // The result is the id of the copy; the original keeps its own.
        Result_SetReal(result, (double)Sprite_Duplicate(id));
    }
}

// The checks sprite_assign and sprite_merge share, in order; the first failure is reported
// with the function's name. True when both sprites are bitmap sprites.
bool CopyAllowed(const CSprite* dest, const CSprite* source, const char* name, const char* verb)
{
    char text[160];
    // The null test has to come first, because every later branch reads a kind. This message uses
    // the verb, the others the function name.
    if (!dest || !source) {
        snprintf(text, sizeof text, "Cannot %s to or from non-existing sprite", verb);
    } else if (dest->m_kind == SPRITE_KIND_VECTOR) {
        snprintf(text, sizeof text, "%s: not supported for vector sprites - destination sprite is a vector sprite",
                 name);
    } else if (source->m_kind == SPRITE_KIND_VECTOR) {
        snprintf(text, sizeof text, "%s: not supported for vector sprites - source sprite is a vector sprite", name);
    } else if (dest->m_kind == SPRITE_KIND_SKELETON) {
        snprintf(text, sizeof text,
                 "%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite", name);
    } else if (source->m_kind == SPRITE_KIND_SKELETON) {
        snprintf(text, sizeof text, "%s: not supported for skeleton based sprites - source sprite is a skeleton sprite",
                 name);
    } else {
        return true;
    }
    Error_Show_Action(text, false);
    return false;
}

void F_SpriteAssign(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int dest = KZGetInt32(args, 0);
    const int source = KZGetInt32(args, 1);
    // The && stops at the first failure, so Sprite_Assign runs on two existing bitmap sprites
    // only, and a refused call shows the message of CopyAllowed without this second one.
    if (CopyAllowed(Sprite_Data(dest), Sprite_Data(source), "sprite_assign", "assign") &&
        !Sprite_Assign(dest, source))
        Error_Show_Action("Error assigning a sprite.", false);
}

void F_SpriteMerge(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CSprite* dest = Sprite_Data(KZGetInt32(args, 0));
    const CSprite* source = Sprite_Data(KZGetInt32(args, 1));
    // A true answer also means that both pointers are not null, which is why dest is used without
    // a further test.
    if (CopyAllowed(dest, source, "sprite_merge", "merge"))
        dest->AddFromSprite(source);
}

// ---- Saving ----

void F_SpriteSave(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int frame = KZGetInt32(args, 1);
    const char* name = KZGetString(args, 2);
    const CSprite* sprite = Sprite_Data(id);
    // A missing sprite ends the call silently, while the wrong kind is shown as an error and
    // missing pixel data goes to the console alone.
    if (!sprite)
        return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Error_Show_Action("sprite_save: not supported for vector sprites", false);
        return;
    }
    // The pointer frees this bitmap on return, after the file has been written.
    std::unique_ptr<IBitmap> copy(sprite->GetBitmap32(frame));
    if (!copy) {
        dbg_csol->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    Resource_WritePNG(copy.get(), name, sprite->m_width, sprite->m_height);
}

void F_SpriteSaveStrip(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    const char* name = Arg_TextIfString(args, 1);
    // The name is null when there is no usable text argument; the call then ends without a
    // message, as for a missing sprite.
    if (!name || !sprite)
        return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Error_Show_Action("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    const int count = sprite->m_numb, width = sprite->m_width, height = sprite->m_height;
    if (count <= 0)
        return;
    // NOTE: the strip's size is checked in 64 bits: frames x width x height x 4 bytes must fit.
    if (width <= 0 || height <= 0 || (int64_t)count * width * height > INT_MAX / 4) {
        // The cast on count makes the whole product 64-bit. INT_MAX / 4 is 536870911 pixels: 32
        // frames of 4096 by 4096 make 536870912, one too many, and are refused, while 31 such
        // frames pass.
        dbg_csol->Output("sprite_save_strip() failed - strip too large\n");
        return;
    }
    // All frames are checked before the strip is allocated, so one missing frame means no file at
    // all instead of a strip with a hole.
    for (int i = 0; i < count; ++i) {
        // The order of the tests matters: the index is held against the array's length before the
        // entry is read, and the entry against null before it is asked for data.
        if (i >= sprite->m_numBitmaps || !sprite->m_ppBitmaps[i] || !sprite->m_ppBitmaps[i]->HasData()) {
            dbg_csol->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
    }
    // One row of frames side by side. Every pixel starts as 0, which is what remains where a frame
    // is smaller than the sprite.
    CBitmap32 strip(count * width, height, 0u);
    uint32_t* to = strip.Pixels();
    for (int i = 0; i < count; ++i) {
        const CBitmap32* frame = sprite->m_ppBitmaps[i];
        // A frame's bitmap may differ in size from the sprite. Taking the smaller size cuts off
        // what is too large and keeps a frame from running into its neighbour's cell.
        const int w = std::min(width, frame->GetWidth()), h = std::min(height, frame->GetHeight());
        // Source rows are as long as the frame's own bitmap, target rows as long as the whole
        // strip. With 3 frames of width 10, row 2 of frame 1 goes to 2 * 30 + 10 = pixel 70.
        for (int y = 0; y < h; ++y)
            std::copy_n(frame->Pixels() + (size_t)y * frame->GetWidth(), w,
                        to + (size_t)y * count * width + (size_t)i * width);
    }
    // The strip is turned into the bitmap type that the PNG writer takes; if that fails, no file
    // is written.
    std::unique_ptr<IBitmap> bitmap(strip.CreateBitmap32());
    if (bitmap)
        Resource_WritePNG(bitmap.get(), name, count * width, height);
}

// ---- Registration ----

const SFunctionEntry s_queries[] = {
    {"sprite_exists", F_SpriteExists, 1},
    {"sprite_get_name", F_SpriteGetName, 1},
    {"sprite_name", F_SpriteGetName, 1},
    {"sprite_get_number", F_SpriteGetNumber, 1},
    {"sprite_get_width", F_SpriteGetWidth, 1},
    {"sprite_get_height", F_SpriteGetHeight, 1},
    {"sprite_get_xoffset", F_SpriteGetXoffset, 1},
    {"sprite_get_yoffset", F_SpriteGetYoffset, 1},
    {"sprite_get_bbox_mode", F_SpriteGetBboxMode, 1},
    {"sprite_get_bbox_left", F_SpriteGetBboxLeft, 1},
    {"sprite_get_bbox_right", F_SpriteGetBboxRight, 1},
    {"sprite_get_bbox_top", F_SpriteGetBboxTop, 1},
    {"sprite_get_bbox_bottom", F_SpriteGetBboxBottom, 1},
    {"sprite_get_transparent", F_SpriteGetTransparent, 1},
    {"sprite_get_smooth", F_SpriteGetSmooth, 1},
    {"sprite_get_preload", F_SpriteGetPreload, 1},
    {"sprite_get_precise", F_SpriteGetPrecise, 1},
    {"sprite_collision_mask", F_SpriteCollisionMask, 9},
    {"sprite_set_cache_size", F_SpriteSetCacheSize, 2},
    {"sprite_set_cache_size_ext", F_SpriteSetCacheSizeExt, 3},
    {"font_set_cache_size", F_FontSetCacheSize, 2},
    {"sprite_get_tpe", F_SpriteGetTPE, 2},
    {"sprite_set_offset", F_SpriteSetOffset, 3, true},
    {"sprite_set_bbox_mode", F_SpriteSetBboxMode, 2, true},
    {"sprite_set_bbox", F_SpriteSetBbox, 5, true},
    {"sprite_set_precise", F_SpriteSetPrecise, 2, true},
    {"sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, true},
    {"sprite_add", F_SpriteAdd, 6, true},
    {"sprite_create_from_screen", F_SpriteCreateFromScreen, 8, true},
    {"sprite_add_from_screen", F_SpriteAddFromScreen, 7, true},
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 9, true},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 8, true},
    {"sprite_replace", F_SpriteReplace, 7, true},
    {"sprite_add_sprite", F_SpriteAddSprite, 1, true},
    {"sprite_replace_sprite", F_SpriteReplaceSprite, 2, true},
    {"sprite_save_strip", F_SpriteSaveStrip, 2, true},
    {"sprite_delete", F_SpriteDelete, 1, true},
    {"sprite_duplicate", F_SpriteDuplicate, 1, true},
    {"sprite_assign", F_SpriteAssign, 2, true},
    {"sprite_merge", F_SpriteMerge, 2, true},
    {"sprite_save", F_SpriteSave, 3, true},
    {"sprite_prefetch", F_SpritePrefetch, 1, true},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1, true},
    {"sprite_flush", F_SpriteFlush, 1, true},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1, true},
};

// New-format games only.
const SFunctionEntry s_speed[] = {
    {"sprite_set_speed", F_SpriteSetSpeed, 3, true},
    {"sprite_get_speed_type", F_SpriteGetSpeedType, 1, true},
    {"sprite_get_speed", F_SpriteGetSpeed, 1, true},
};

} // namespace

void InitSpriteResourceFunctions()
{
    // Despite its name this table also holds the functions that change, create, save and delete
    // sprites, so it is registered for every game. The flag below is read once, here, so it must
    // have its final value before this function is called.
    Family_Register(s_queries, std::size(s_queries));
    if (g_isTolvar)
        Family_Register(s_speed, std::size(s_speed));
}
