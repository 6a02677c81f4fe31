// The texture script functions: texture handles of sprite frames, backgrounds and fonts, their
// texture coordinates as one-row arrays, and the sampler options and global texture scale.
//
// A handle is a texture id or a page-entry handle of the texture table, handed to scripts as a
// pointer value; -1 is no texture. Only a handle the texture table resolves to a page entry has
// texture coordinates of its own: anything else (a texture id, an unknown value) gives the
// defaults.
#include "drawing/functions/SpriteTextFunctions.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "core/Errors.h"
#include "drawing/functions/ArrayResult.h"
#include "drawing/functions/SpriteArgs.h"
#include "render/ImageCodec.h"
#include "render/RenderStateApi.h"
#include "render/TextureTable.h"

namespace {

const char* const kNoSpriteTexture = "Trying to get texture from non-existing sprite.";
const char* const kNoBackgroundTexture = "Trying to get texture from non-existing background.";
const char* const kNoFontTexture = "trying to get texture from non-existing font";
const char* const kBadScale = "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)";

// The texture argument as a value the texture table takes; a value beyond 32 bits names
// nothing, and -1 stands in for it (cut to an int it could name some other texture).
int TextureArg(const RValue* args, int i)
{
    const intptr_t value = KZGetPtrOrInt(args, i);
    return value == (int32_t)value ? (int)value : -1;
}

// The page entry of a handle whose page texture is in use, with that page.
const KZTPageEntry* EntryOf(int handle, const STextureEntry** page)
{
    STextureArg arg;
    if (handle == -1 || !GR_Texture_Resolve(handle, arg) || !arg.entry)
        return nullptr;
    *page = TPageEntry_Page(arg.entry);
    return *page ? arg.entry : nullptr;
}

// part / whole, 1 for an empty whole.
double Ratio(int part, int whole) { return whole != 0 ? (double)part / whole : 1.0; }

// The texture coordinates of a handle: left, top, right, bottom on the page, then (unless
// fourOnly) the offsets in the untrimmed image and the share of it the page holds.
void UVArray(RValue& result, int handle, bool fourOnly = false)
{
    const STextureEntry* page = nullptr;
    const KZTPageEntry* e = EntryOf(handle, &page);
    if (!e) {
        if (fourOnly)
            CreateArray(result, 4, 0.0, 0.0, 1.0, 1.0);
        else
            CreateArray(result, 8, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0);
        return;
    }
    // The four coordinates in single precision, as the quads that draw the entry have them.
    const double left = page->uScale * (float)e->x, top = page->vScale * (float)e->y;
    const double right = page->uScale * (float)(e->x + e->cropWidth);
    const double bottom = page->vScale * (float)(e->y + e->cropHeight);
    if (fourOnly)
        CreateArray(result, 4, left, top, right, bottom);
    else
        CreateArray(result, 8, left, top, right, bottom, (double)e->xOffset, (double)e->yOffset,
                    Ratio(e->w, e->untrimmedWidth), Ratio(e->h, e->untrimmedHeight));
}

// A handle as a script value.
void Result_SetHandle(RValue& result, int handle)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    RV_SetPtr(&result, (void*)(intptr_t)handle);
}

// The sprite of argument 0 for a texture query; null after the message.
CSprite* TextureSprite(const RValue* args)
{
    CSprite* sprite = Sprite_Data(KZGetInt32(args, 0));
    if (!sprite)
        Error_Show_Action(kNoSpriteTexture, false);
    return sprite;
}

CBackground* TextureBackground(const RValue* args)
{
    CBackground* background = Background_Data(KZGetInt32(args, 0));
    if (!background)
        Error_Show_Action(kNoBackgroundTexture, false);
    return background;
}

CFontWZ* TextureFont(const RValue* args)
{
    CFontWZ* font = Font_Data(KZGetInt32(args, 0));
    if (!font)
        Error_Show_Action(kNoFontTexture, false);
    return font;
}

void F_SpriteGetBaseUV(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const int frame = SpriteArg_SubImage(args, 1, self);
    CSprite* sprite = TextureSprite(args);
    if (!sprite)
        return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Error_Show_Action("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    UVArray(result, sprite->GetTexture(frame));
}

void F_BackgroundGetBaseUV(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (CBackground* background = TextureBackground(args))
        UVArray(result, background->GetTexture());
}

void F_FontGetBaseUV(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (CFontWZ* font = TextureFont(args))
        UVArray(result, font->GetTexture(), true);
}

void F_SpriteGetTexture(RValue& result, CInstance* self, CInstance*, int, RValue* args)
{
    const int frame = SpriteArg_SubImage(args, 1, self);
    CSprite* sprite = TextureSprite(args);
    if (!sprite)
        return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Error_Show_Action(sprite->m_kind == SPRITE_KIND_VECTOR
                              ? "sprite_get_texture: not supported for vector sprites"
                              : "sprite_get_texture: not supported for skeleton based sprites",
                          false);
        Result_SetReal(result, -1);
        return;
    }
    Result_SetHandle(result, sprite->GetTexture(frame));
}

void F_BackgroundGetTexture(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (CBackground* background = TextureBackground(args))
        Result_SetHandle(result, background->GetTexture());
}

void F_FontGetTexture(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (CFontWZ* font = TextureFont(args))
        Result_SetHandle(result, font->GetTexture());
}

void F_TextureExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Texture_Exists(TextureArg(args, 0)) ? 1 : 0);
}

void F_TextureSetInterpolation(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_D3D_Set_Texture_Interpolation(KZGetBool(args, 0));
}

void F_TextureSetInterpolationExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int stage = KZGetInt32(args, 0);
    GR_D3D_Set_Texture_Interpolation_Ext(stage, KZGetBool(args, 1));
}

void F_TextureSetBlending(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_D3D_Set_Texture_Blending(KZGetBool(args, 0));
}

void F_TextureSetRepeat(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    GR_D3D_Set_Texture_Repeat(KZGetBool(args, 0));
}

void F_TextureSetRepeatExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int stage = KZGetInt32(args, 0);
    GR_D3D_Set_Texture_Repeat_Ext(stage, KZGetBool(args, 1));
}

void F_TextureGetWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Texture_Get_Width(TextureArg(args, 0)));
}

void F_TextureGetHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Texture_Get_Height(TextureArg(args, 0)));
}

void F_TexturePreload(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Texture_Preload(TextureArg(args, 0)); }

void F_TextureSetPriority(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int texture = TextureArg(args, 0);
    GR_Texture_Set_Priority(texture, KZGetInt32(args, 1));
}

void F_TextureGlobalScale(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int scale = KZGetInt32(args, 0);
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        // NOTE: when the fatal error returns (errors suppressed, or run from the player) the old
        // scale stays: a scale of 0 or -4 would break every texture loaded afterwards.
        KZError("%s", kBadScale);
        return;
    }
    g_TextureScale = scale;
}

void F_TextureGetUVs(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    UVArray(result, TextureArg(args, 0));
}

const SFunctionEntry s_functions[] = {
    {"sprite_get_uvs", F_SpriteGetBaseUV, 2, true},
    {"background_get_uvs", F_BackgroundGetBaseUV, 2, true},
    {"font_get_uvs", F_FontGetBaseUV, 2, true},
    {"sprite_get_texture", F_SpriteGetTexture, 2, true},
    {"background_get_texture", F_BackgroundGetTexture, 1, true},
    {"font_get_texture", F_FontGetTexture, 1, true},
    {"texture_exists", F_TextureExists, 1, true},
    {"texture_set_interpolation", F_TextureSetInterpolation, 1, true},
    {"texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2, true},
    {"texture_set_blending", F_TextureSetBlending, 1, true},
    {"texture_set_repeat", F_TextureSetRepeat, 1, true},
    {"texture_set_repeat_ext", F_TextureSetRepeatExt, 2, true},
    {"texture_get_width", F_TextureGetWidth, 1, true},
    {"texture_get_height", F_TextureGetHeight, 1, true},
    {"texture_preload", F_TexturePreload, 1, true},
    {"texture_set_priority", F_TextureSetPriority, 2, true},
    {"texture_global_scale", F_TextureGlobalScale, 1, true},
    {"texture_get_uvs", F_TextureGetUVs, 1, true},
};

} // namespace

void InitTextureUVFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
