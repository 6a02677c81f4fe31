// The texture prefetch and flush functions of sprites and backgrounds (single ids and arrays of
// ids), the sprite playback-speed functions and the cache-size names that do nothing. The sprite
// and background groups register them at their places (drawing/functions/ResourceFunctions.h).
#pragma once

#include "core/Functions.h"

// sprite_set_cache_size, sprite_set_cache_size_ext, font_set_cache_size, sprite_get_tpe: 0.
void F_SpriteSetCacheSize(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteSetCacheSizeExt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_FontSetCacheSize(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteGetTPE(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// sprite_prefetch, sprite_flush (sprite): 0; -1 for a vector or skeleton sprite.
void F_SpritePrefetch(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteFlush(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// sprite_prefetch_multi, sprite_flush_multi (array of ids): 0; -1 for a bad array or when a
// vector or skeleton sprite stopped the call.
void F_SpritePrefetchMulti(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteFlushMulti(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// background_prefetch, background_flush (background): 0.
void F_BackgroundPrefetch(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_BackgroundFlush(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// background_prefetch_multi, background_flush_multi (array of ids): 0, or -1 for a bad array.
void F_BackgroundPrefetchMulti(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_BackgroundFlushMulti(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// sprite_set_speed (sprite, speed, speed type); sprite_get_speed_type and sprite_get_speed
// (sprite): the setting, -1 for a missing sprite.
void F_SpriteSetSpeed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteGetSpeedType(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SpriteGetSpeed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The direct entry of compiled code for sprite_set_cache_size: does nothing.
void KZQSL_sprite_set_cache_size(int sprite, int size);
