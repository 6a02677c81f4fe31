// The font resource functions: queries of a font's typeface, size, style and character range,
// fonts added from font files (rendered through FreeType) and from sprites whose frames are the
// glyphs, replacements, deletion, and the edge of the glyph-cache texture that fonts made from
// font files later take.

#include "drawing/functions/ResourceFunctions.h"
#include "drawing/functions/ResourceSupport.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/GlyphCache.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"

#include <iterator>

namespace {

// ---- Queries ----

// A query answering a property of the font, or the absent value.
template <typename F>
void Query(RValue& result, RValue* args, double absent, F property)
{
    // Font_Data turns the index in the first argument into a font or null. Null selects the absent
    // value, so property never runs without a font, and the cast lets one template serve getters
    // of different number types.
    CFontWZ* font = Font_Data(KZGetInt32(args, 0));
    Result_SetReal(result, font ? (double)property(*font) : absent);
}

void F_FontExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Font_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

// Serves both font_get_name and font_name. The index goes straight to Font_Name with no existence
// check here, so the answer for an unknown index is decided there.
void F_FontGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetString(result, Font_Name(KZGetInt32(args, 0)));
}

void F_FontGetFontName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CFontWZ* font = Font_Data(KZGetInt32(args, 0));
    // This is the name held by the font object itself, not the one Font_Name finds by index. A
    // missing font gives an empty string and no message.
    Result_SetString(result, font ? font->GetName() : "");
}

void F_FontGetSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Query(result, args, 0.0, [](const CFontWZ& f) { return f.GetSize(); });
}

void F_FontGetBold(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A missing font also answers 0, so a script has to ask font_exists to tell it from a font
    // that is not bold.
    Query(result, args, 0.0, [](const CFontWZ& f) { return f.GetBold() ? 1 : 0; });
}

void F_FontGetItalic(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Query(result, args, 0.0, [](const CFontWZ& f) { return f.GetItalic() ? 1 : 0; });
}

void F_FontGetFirst(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A missing font gives -1 here rather than 0, which keeps it apart from a range that starts at
    // character 0.
    Query(result, args, -1.0, [](const CFontWZ& f) { return f.GetFirst(); });
}

void F_FontGetLast(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Query(result, args, -1.0, [](const CFontWZ& f) { return f.GetLast(); });
}

// ---- Adding and replacing ----

// A font file font: name, size, bold, italic, first, last from argument at.
struct SFileFont {
    // A bare pointer that the struct neither copies nor frees; it is used only within the script
    // call that read it.
    const char* name;
    int size;
    bool bold, italic;
    int first, last;
};

// The offset lets two functions share one layout. font_add reads from 0; font_replace reads from 1
// because its first argument is the font index, which puts the size at argument 2 and the last
// character at argument 6.
SFileFont ReadFileFont(RValue* args, int at)
{
    const char* name = KZGetString(args, at);
    const int size = KZGetInt32(args, at + 1);
    const bool bold = KZGetBool(args, at + 2), italic = KZGetBool(args, at + 3);
    // Null text becomes an empty string, so Font_Add and Font_Replace are not handed a null name.
    // The values must stay in the order of the struct's fields.
    return {name ? name : "", size, bold, italic, KZGetInt32(args, at + 4), KZGetInt32(args, at + 5)};
}

void F_FontAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const SFileFont f = ReadFileFont(args, 0);
    Result_SetReal(result, (double)Font_Add(f.name, f.size, f.bold, f.italic, f.first, f.last));
}

void F_FontReplace(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // All seven arguments are read before the existence check, so they are converted even when the
    // call then stops at a missing font.
    const int id = KZGetInt32(args, 0);
    const SFileFont f = ReadFileFont(args, 1);
    // A missing font ends the call here with 0. The sprite versions differ: they show the same
    // message and carry on.
    if (!Font_Exists(id)) {
        Error_Show_Action("Trying to replace non-existing font.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, (double)Font_Replace(id, f.name, f.size, f.bold, f.italic, f.first, f.last));
}

// The sprite of font_add_sprite and _ext; false after the message when it does not exist.
bool SpriteForNewFont(RValue& result, int sprite)
{
    // On failure the result is already set to -1, so the callers simply do nothing more. The
    // replace functions use 0 for the same failure.
    if (Sprite_Exists(sprite))
        return true;
    Error_Show_Action("Trying to create font from non-existing sprite.", false);
    Result_SetReal(result, -1.0);
    return false;
}

void F_FontAddSprite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int sprite = KZGetInt32(args, 0);
    const int first = KZGetInt32(args, 1);
    const bool proportional = KZGetBool(args, 2);
    const int separation = KZGetInt32(args, 3);
    // The arguments are read first and the sprite is checked last, just before the font is made.
    if (SpriteForNewFont(result, sprite))
        Result_SetReal(result, (double)Font_AddSprite(sprite, first, proportional, separation));
}

void F_FontAddSpriteExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int sprite = KZGetInt32(args, 0);
    const char* characters = KZGetString(args, 1);
    const bool proportional = KZGetBool(args, 2);
    const int separation = KZGetInt32(args, 3);
    // Works like font_add_sprite, but the glyphs are named by a string instead of a first
    // character; null text is passed on as an empty string.
    if (SpriteForNewFont(result, sprite))
        Result_SetReal(result,
                       (double)Font_AddSpriteExt(sprite, characters ? characters : "", proportional, separation));
}

// The checks of font_replace_sprite and _ext: a missing font is reported and the call goes on
// (a slot inside the table is filled); a missing sprite is reported and gives 0.
bool ReplaceFromSpriteAllowed(RValue& result, int id, int sprite)
{
    if (!Font_Exists(id))
        Error_Show_Action("Trying to replace non-existing font.", false);
    // Only the sprite decides the outcome. With both the font and the sprite missing, two messages
    // are shown, the font's first, and the result is 0.
    if (Sprite_Exists(sprite))
        return true;
    Error_Show_Action("Trying to replace font from non-existing sprite.", false);
    Result_SetReal(result, 0.0);
    return false;
}

void F_FontReplaceSprite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int sprite = KZGetInt32(args, 1);
    const int first = KZGetInt32(args, 2);
    const bool proportional = KZGetBool(args, 3);
    const int separation = KZGetInt32(args, 4);
    // The id may name no existing font at this point, so Font_ReplaceSprite has to deal with that
    // case itself.
    if (ReplaceFromSpriteAllowed(result, id, sprite))
        Result_SetReal(result, (double)Font_ReplaceSprite(id, sprite, first, proportional, separation));
}

void F_FontReplaceSpriteExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    const int sprite = KZGetInt32(args, 1);
    const char* characters = KZGetString(args, 2);
    const bool proportional = KZGetBool(args, 3);
    const int separation = KZGetInt32(args, 4);
    if (ReplaceFromSpriteAllowed(result, id, sprite))
        Result_SetReal(result, (double)Font_ReplaceSpriteExt(id, sprite, characters ? characters : "",
                                                             proportional, separation));
}

void F_FontDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // Font_Delete is reached only for an index that exists; otherwise the script gets the message
    // and 0.
    if (!Font_Exists(id)) {
        Error_Show_Action("Trying to delete non-existing font.", false);
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, (double)Font_Delete(id));
}

// Any value is stored; a glyph cache made later keeps its edge inside what a texture takes.
void F_FontSetDynamicTextureSize(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // No result is written, so the caller's value stays as it was.
    g_nFontTextureSize = KZGetInt32(args, 0);
}

void F_FontGetDynamicTextureSize(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Gives back the stored number itself, not the edge a cache ends up with: after setting 100000
    // a script reads 100000.
    Result_SetReal(result, (double)g_nFontTextureSize);
}

// The number in each row is the argument count and has to cover the highest index the function
// reads: font_add_sprite reads arguments 0 to 3 and is listed with 4. Row order matters too, since
// an inserted row moves the index of the entries registered after it.
const SFunctionEntry s_functions[] = {
    {"font_exists", F_FontExists, 1},
    {"font_get_name", F_FontGetName, 1},
    {"font_name", F_FontGetName, 1},
    {"font_get_fontname", F_FontGetFontName, 1},
    {"font_get_size", F_FontGetSize, 1},
    {"font_get_bold", F_FontGetBold, 1},
    {"font_get_italic", F_FontGetItalic, 1},
    {"font_get_first", F_FontGetFirst, 1},
    {"font_get_last", F_FontGetLast, 1},
    {"font_add", F_FontAdd, 6, true},
    {"font_add_sprite", F_FontAddSprite, 4, true},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4, true},
    {"font_replace", F_FontReplace, 7, true},
    {"font_replace_sprite", F_FontReplaceSprite, 5, true},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5, true},
    {"font_delete", F_FontDelete, 1, true},
    {"font_set_dynamic_texture_size", F_FontSetDynamicTextureSize, 1, true},
    {"font_get_dynamic_texture_size", F_FontGetDynamicTextureSize, 0, true},
};

} // namespace

// The count comes from the array itself, so a new row needs no change here.
void InitFontResourceFunctions() { Family_Register(s_functions, std::size(s_functions)); }
