// Prefetch and flush of sprite and background textures. Textures are uploaded when first bound,
// so a prefetch only looks the handles up; a flush deletes the graphics-card objects of each
// handle's texture (a page entry's page texture), which is uploaded again when next used. The
// multi forms walk a one-row array of ids and report each bad entry on the debug console. Also
// here: the sprite playback-speed settings and the cache-size names kept for old scripts.

#include "drawing/functions/PrefetchFunctions.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

namespace {

// Flushes the texture a handle names: a texture id in use, or the page of a page entry.
void FlushHandle(int handle)
{
    STextureArg arg;
    if (handle == -1 || !GR_Texture_Resolve(handle, arg))
        return;
    if (arg.entry) {
        if (STextureEntry* page = TPageEntry_Page(arg.entry); page && page->texture)
            Graphics::FlushTexture(page->texture);
    } else if (Texture* t = GR_Texture_Get_Surface(arg.id)) {
        Graphics::FlushTexture(t);
    }
}

// Every frame's handle of a bitmap sprite, flushed when asked.
void TouchSprite(const CSprite* sprite, bool flush)
{
    for (int i = 0; i < sprite->m_numb; ++i) {
        const int handle = sprite->GetTexture(i);
        if (flush)
            FlushHandle(handle);
    }
}

void TouchBackground(const CBackground* background, bool flush)
{
    const int handle = background->GetTexture();
    if (flush)
        FlushHandle(handle);
}

// sprite_prefetch and sprite_flush: the same checks, with the function's name in the lines.
void SpriteSingle(RValue& result, RValue* args, const char* name, bool flush)
{
    Result_SetReal(result, -1.0);
    const int id = KZGetInt32(args, 0);
    const CSprite* sprite = Sprite_Data(id);
    if (!sprite) {
        dbg_csol->Output("%s: Sprite id %d not found\n", name, id);
        Result_SetReal(result, 0.0);
        return;
    }
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        dbg_csol->Output("%s: not supported for vector sprites (sprite id %d)\n", name, id);
        return;
    }
    TouchSprite(sprite, flush);
    Result_SetReal(result, 0.0);
}

void BackgroundSingle(RValue& result, RValue* args, const char* name, bool flush)
{
    const int id = KZGetInt32(args, 0);
    if (const CBackground* background = Background_Data(id))
        TouchBackground(background, flush);
    else
        dbg_csol->Output("%s: Background id %d not found\n", name, id);
    Result_SetReal(result, 0.0);
}

// The multi forms: the array's single row of ids, each prefetched or flushed; a vector or
// skeleton sprite ends the whole call with -1.
void Multi(RValue& result, RValue* args, const char* name, bool sprites, bool flush)
{
    Result_SetReal(result, -1.0);
    const RValue& list = args[0];
    if ((list.kind & KIND_MASK) != KIND_ARRAY) {
        dbg_csol->Output("%s: parameter should be array of %s indices\n", name, sprites ? "sprite" : "background");
        return;
    }
    const RefDynamicArrayOfRValue* array = list.pRefArray;
    if (!array || !array->m_pRows || array->m_rowCount != 1) {
        dbg_csol->Output("%s: array parameter invalid\n", name);
        return;
    }
    const DynamicArrayOfRValue& row = array->m_pRows[0];
    for (int i = 0; i < row.length; ++i) {
        if ((row.items[i].kind & KIND_MASK) != KIND_NUMBER) {
            dbg_csol->Output("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        const int id = KZGetInt32(row.items, i);
        if (!sprites) {
            if (const CBackground* background = Background_Data(id))
                TouchBackground(background, flush);
            else
                dbg_csol->Output("%s: Background id %d not found\n", name, id);
            continue;
        }
        const CSprite* sprite = Sprite_Data(id);
        if (!sprite) {
            dbg_csol->Output("%s: Sprite id %d not found\n", name, id);
            continue;
        }
        if (sprite->m_kind != SPRITE_KIND_BITMAP) {
            dbg_csol->Output("%s: not supported for vector sprites (sprite id %d)\n", name, id);
            return;
        }
        TouchSprite(sprite, flush);
    }
    Result_SetReal(result, 0.0);
}

// The sprite of the speed functions' first argument; null after the not-found line.
CSprite* SpeedSprite(RValue* args)
{
    const int id = KZGetInt32(args, 0);
    CSprite* sprite = Sprite_Data(id);
    if (!sprite)
        dbg_csol->Output("Sprite id %d not found\n", id);
    return sprite;
}

} // namespace

void F_SpriteSetCacheSize(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_SpriteSetCacheSizeExt(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_FontSetCacheSize(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_SpriteGetTPE(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 0.0); }

void F_SpritePrefetch(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SpriteSingle(result, args, "sprite_prefetch", false);
}

void F_SpriteFlush(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SpriteSingle(result, args, "sprite_flush", true);
}

void F_SpritePrefetchMulti(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Multi(result, args, "sprite_prefetch_multi", true, false);
}

void F_SpriteFlushMulti(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Multi(result, args, "sprite_flush_multi", true, true);
}

void F_BackgroundPrefetch(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    BackgroundSingle(result, args, "background_prefetch", false);
}

void F_BackgroundFlush(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    BackgroundSingle(result, args, "background_flush", true);
}

void F_BackgroundPrefetchMulti(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Multi(result, args, "background_prefetch_multi", false, false);
}

void F_BackgroundFlushMulti(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Multi(result, args, "background_flush_multi", false, true);
}

void F_SpriteSetSpeed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float speed = KZGetFloat(args, 1);
    const int type = KZGetInt32(args, 2);
    if (CSprite* sprite = SpeedSprite(args)) {
        sprite->m_playbackSpeed = speed;
        sprite->m_playbackSpeedType = type;
    }
}

void F_SpriteGetSpeedType(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CSprite* sprite = SpeedSprite(args);
    Result_SetReal(result, sprite ? (double)sprite->m_playbackSpeedType : -1.0);
}

void F_SpriteGetSpeed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CSprite* sprite = SpeedSprite(args);
    Result_SetReal(result, sprite ? (double)sprite->m_playbackSpeed : -1.0);
}

void KZQSL_sprite_set_cache_size(int, int) {}
