// The background resource functions: queries of a background's size and flags, backgrounds made
// from colours, gradients, the screen, surfaces, files and URLs, copies, PNG saves and deletion.
// Each looks the background up by id on every call and calls one operation of the background
// module. Registered by InitBackgroundResourceFunctions with the prefetch and flush names of
// PrefetchFunctions.h at their places.

#include "drawing/functions/PrefetchFunctions.h"
#include "drawing/functions/ResourceFunctions.h"
#include "drawing/functions/ResourceSupport.h"

#include "assets/Background.h"
#include "render/Bitmap.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "render/Bitmap32.h"
#include "render/Texture.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// ---- Queries ----

// A query answering a property of the background, or -1.
template <typename F>
void QueryInt(RValue& result, RValue* args, F property)
{
    // The record is fetched anew from the id, so no pointer outlives the call. A null record gives
    // -1 without any message; the cast to double lets sizes and 0 or 1 flags share this one path.
    const CBackground* background = Background_Data(KZGetInt32(args, 0));
    Result_SetReal(result, background ? (double)property(*background) : -1.0);
}

// The same test guards background_replace and background_duplicate, so an id that answers 0 here
// is refused by both of them.
void F_BackgroundExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Background_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

// Serves two script names, background_get_name and background_name. The id is not tested first:
// whatever Background_Name gives for it becomes the result.
void F_BackgroundGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetString(result, Background_Name(KZGetInt32(args, 0)));
}

// A script must tell three cases apart by value alone: a positive width, the width of a background
// still empty, and the -1 that QueryInt gives when the id has no record.
void F_BackgroundGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CBackground& b) { return b.GetWidth(); });
}

void F_BackgroundGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CBackground& b) { return b.GetHeight(); });
}

// The lambda turns the flag into 1 or 0, which leaves -1 free to mean that there is no such
// background. The smooth and preload queries work the same way.
void F_BackgroundGetTransparent(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CBackground& b) { return b.GetTransparent() ? 1 : 0; });
}

void F_BackgroundGetSmooth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CBackground& b) { return b.Smooth() ? 1 : 0; });
}

void F_BackgroundGetPreload(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    QueryInt(result, args, [](const CBackground& b) { return b.GetPreload() ? 1 : 0; });
}

// The first id is the background that is changed, the second the one its alpha is taken from. If
// either has no record the call does nothing, shows no message and leaves the result untouched.
void F_BackgroundSetAlphaFromBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CBackground* background = Background_Data(KZGetInt32(args, 0));
    const CBackground* source = Background_Data(KZGetInt32(args, 1));
    if (background && source)
        background->SetAlphaFromBackground(source);
}

// ---- Backgrounds made at run time ----

// The new empty background the create functions append first; its id is the result.
CBackground* AppendEmpty(RValue& result)
{
    // The id goes into the result before anything is drawn or read, so a create function that
    // stops later still hands the script the id of an empty background. The pointer can be null,
    // and callers test it before use.
    const int id = Background_AddEmpty();
    Result_SetReal(result, (double)id);
    return Background_Data(id);
}

// NOTE: an image of a colour or gradient is made whole in memory: a side of 0 or less, or
// above the largest texture, is refused with a message and the new background stays empty.
bool ImageSizeAllowed(int w, int h, const char* name)
{
    // Both bounds are inclusive. With a largest texture of 4096, 4096 x 1 passes, while 4097 x 1
    // and 0 x 10 end in the message below.
    const int largest = Graphics::GetMaxTextureSize();
    if (w > 0 && h > 0 && w <= largest && h <= largest)
        return true;
    // The longest name passed in is 26 characters; with 34 of fixed text and three integers of at
    // most 11 each the message needs 93, so 160 holds it, and snprintf would cut a longer one.
    char text[160];
    snprintf(text, sizeof text, "%s: size %d x %d is outside 1 to %d pixels", name, w, h, largest);
    Error_Show_Action(text, false);
    return false;
}

// The background is appended before its size is judged: a call with 0 x 32 shows the message but
// still returns the new id. When no background could be had, the && skips the size test and its
// message.
void F_BackgroundCreateColor(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int w = KZGetInt32(args, 0), h = KZGetInt32(args, 1);
    const uint32_t colour = KZGetUint32(args, 2);
    const bool preload = Arg_BoolIfPassed(argc, args, 3, true);
    CBackground* background = AppendEmpty(result);
    if (background && ImageSizeAllowed(w, h, "background_create_color"))
        background->CreateColor(w, h, colour, preload);
}

// Same order of steps as for a plain colour. The gradient kind is handed on unchecked, and a sixth
// argument, when passed, replaces the preload default of true.
void F_BackgroundCreateGradient(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int w = KZGetInt32(args, 0), h = KZGetInt32(args, 1);
    const uint32_t colour1 = KZGetUint32(args, 2), colour2 = KZGetUint32(args, 3);
    const int kind = KZGetInt32(args, 4);
    const bool preload = Arg_BoolIfPassed(argc, args, 5, true);
    CBackground* background = AppendEmpty(result);
    if (background && ImageSizeAllowed(w, h, "background_create_gradient"))
        background->CreateGradient(w, h, colour1, colour2, kind, preload);
}

// Builds the new background from the bitmap read (nothing when none was read).
void FillFrom(CBackground* background, IBitmap* read, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    // Takes ownership at once, so the bitmap is freed on each path, even when there is no
    // background to fill. CreateFromBitmap only borrows it and has to take what it needs before
    // returning.
    std::unique_ptr<IBitmap> bitmap(read);
    if (background && bitmap)
        background->CreateFromBitmap(bitmap.get(), transparent, smooth, preload, keepAlpha);
}

// Argument 4 changes meaning with the count. With six it is remove back, and the alpha read from
// the screen is kept only when it is false; with seven it is transparent, and that alpha is never
// kept. So (0, 0, 64, 64, 0, 1) keeps the alpha, and the same call with a seventh argument does
// not.
void F_BackgroundCreateFromScreen(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // All seven are read through the IfPassed readers, because the count is only judged further
    // down and a short call must not read past its arguments.
    const int x = Arg_IntIfPassed(argc, args, 0), y = Arg_IntIfPassed(argc, args, 1);
    const int w = Arg_IntIfPassed(argc, args, 2), h = Arg_IntIfPassed(argc, args, 3);
    const bool first = Arg_FlagIfPassed(argc, args, 4), smooth = Arg_FlagIfPassed(argc, args, 5);
    const bool preload = Arg_FlagIfPassed(argc, args, 6);
    CBackground* background = AppendEmpty(result);
    // The registered layout ends with remove back and smooth; the longer one with transparent,
    // smooth and preload. Any other count leaves the background empty.
    if (argc == 6)
        FillFrom(background, Resource_ReadScreen(x, y, w, h), first, smooth, false, !first);
    else if (argc == 7)
        FillFrom(background, Resource_ReadScreen(x, y, w, h), first, smooth, preload, false);
}

// Removing the back colour and keeping the surface's own alpha exclude each other: the last value
// given to FillFrom is the opposite of removeBack.
void F_BackgroundCreateFromSurface(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int surface = KZGetInt32(args, 0);
    const int x = KZGetInt32(args, 1), y = KZGetInt32(args, 2), w = KZGetInt32(args, 3), h = KZGetInt32(args, 4);
    const bool removeBack = KZGetBool(args, 5), smooth = KZGetBool(args, 6);
    // Only a count of exactly 8 reads the preload argument; any other count takes true.
    const bool preload = argc == 8 ? KZGetBool(args, 7) : true;
    CBackground* background = AppendEmpty(result);
    // If the surface gives no bitmap, FillFrom does nothing and the script holds the id of an
    // empty background.
    FillFrom(background, Resource_ReadSurface(surface, x, y, w, h), removeBack, smooth, preload, !removeBack);
}

// Nothing is appended beforehand, unlike in the create functions: Background_Add does the whole
// job and its return value is the result as it stands.
void F_BackgroundAdd(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const char* name = KZGetString(args, 0);
    const bool removeBack = KZGetBool(args, 1), smooth = KZGetBool(args, 2);
    const bool preload = Arg_BoolIfPassed(argc, args, 3, true);
    Result_SetReal(result, (double)Background_Add(name, removeBack, smooth, preload));
}

// The result is 0 in two cases, an unknown id and a replacement that failed, but only the first
// shows a message from here. The id stays the same on success, so references to it keep working.
void F_BackgroundReplace(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const char* name = KZGetString(args, 1);
    const bool removeBack = KZGetBool(args, 2), smooth = KZGetBool(args, 3);
    const bool preload = Arg_BoolIfPassed(argc, args, 4, true);
    if (!Background_Exists(id)) {
        Error_Show_Action("Trying to replace non-existing background.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Background_Replace(id, name, removeBack, smooth, preload) ? 1.0 : 0.0);
}

void F_BackgroundAddBackground(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_Unsupported(result); }

// Reads no argument and changes no background; its row in the table keeps the name known to
// scripts.
void F_BackgroundReplaceBackground(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_Unsupported(result);
}

// ---- Copies, deletion, saving ----

void F_BackgroundDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // No existence test comes first: Background_Delete reports an unknown id itself by returning
    // false.
    const int id = KZGetInt32(args, 0);
    if (!Background_Delete(id)) {
        Error_Show_Action("Trying to delete non-existing background.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, 1.0);
}

// Failure answers -1 and not the 0 of background_replace, because 0 can be the index of a real
// background.
void F_BackgroundDuplicate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    if (!Background_Exists(id)) {
        Error_Show_Action("Trying to duplicate non-existing background.", false);
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, (double)Background_Duplicate(id));
}

// Both ids go on untested, so one message covers each way the assignment can fail, and the script
// gets no result to test.
void F_BackgroundAssign(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (!Background_Assign(KZGetInt32(args, 0), KZGetInt32(args, 1)))
        Error_Show_Action("Error assigning a background.", false);
}

void F_BackgroundSave(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // An argument that gives no text and an id without a record share one message; the test for
    // both comes before the record is used.
    const CBackground* background = Background_Data(KZGetInt32(args, 0));
    const char* name = Arg_TextIfString(args, 1);
    if (!name || !background) {
        Error_Show_Action("Trying to save non-existing background bitmap.", false);
        return;
    }
    // CreateBitmap32 hands over a new bitmap, which the unique_ptr frees on return. A background
    // without bitmap data ends up null here too, and that case goes to the console instead of an
    // error message.
    std::unique_ptr<IBitmap> bitmap(background->m_pBitmap ? background->m_pBitmap->CreateBitmap32() : nullptr);
    if (!bitmap) {
        dbg_csol->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    Resource_WritePNG(bitmap.get(), name, background->GetWidth(), background->GetHeight());
}

// ---- Registration ----

const SFunctionEntry s_functions[] = {
    {"background_exists", F_BackgroundExists, 1},
    {"background_get_name", F_BackgroundGetName, 1},
    {"background_name", F_BackgroundGetName, 1},
    {"background_get_width", F_BackgroundGetWidth, 1},
    {"background_get_height", F_BackgroundGetHeight, 1},
    {"background_get_transparent", F_BackgroundGetTransparent, 1},
    {"background_get_smooth", F_BackgroundGetSmooth, 1},
    {"background_get_preload", F_BackgroundGetPreload, 1},
    {"background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, true},
    {"background_create_color", F_BackgroundCreateColor, 3, true},
    {"background_create_colour", F_BackgroundCreateColor, 3, true},
    {"background_replace", F_BackgroundReplace, 4, true},
    {"background_create_from_screen", F_BackgroundCreateFromScreen, 6, true},
    {"background_create_from_surface", F_BackgroundCreateFromSurface, 7, true},
    {"background_create_gradient", F_BackgroundCreateGradient, 5, true},
    {"background_add", F_BackgroundAdd, 3, true},
    {"background_add_background", F_BackgroundAddBackground, 1, true},
    {"background_replace_background", F_BackgroundReplaceBackground, 2, true},
    {"background_delete", F_BackgroundDelete, 1, true},
    {"background_duplicate", F_BackgroundDuplicate, 1, true},
    {"background_assign", F_BackgroundAssign, 2, true},
    {"background_save", F_BackgroundSave, 2, true},
    {"background_prefetch", F_BackgroundPrefetch, 1, true},
    {"background_prefetch_multi", F_BackgroundPrefetchMulti, 1, true},
    {"background_flush", F_BackgroundFlush, 1, true},
    {"background_flush_multi", F_BackgroundFlushMulti, 1, true},
};

} // namespace

// The count comes from the table itself, so a new row needs no other change.
void InitBackgroundResourceFunctions() { Family_Register(s_functions, std::size(s_functions)); }
