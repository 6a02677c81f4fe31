// What the sprite drawing and sprite texture functions share: the subimage argument, whose
// negative values stand for the calling instance's current frame, and the messages.
#pragma once

#include "core/ArgReaders.h"
#include "core/RValue.h"
#include "gameloop/Instance.h"

#include <cmath>

inline const char* const kNoSpriteToDraw = "Trying to draw non-existing sprite.";

// The instance's frame: image_index rounded down (truncated toward zero for the direct entries);
// 0 without an instance.
inline int SpriteArg_InstanceFrame(const CInstance* self, bool truncate = false)
{
    if (!self)
        return 0;
    const double index = const_cast<CInstance*>(self)->ImageIndex();
    return KZDoubleToInt32(truncate ? index : std::floor(index));
}

// Subimage argument i; below 0 the calling instance's frame.
inline int SpriteArg_SubImage(const RValue* args, int i, const CInstance* self)
{
    const int subimg = KZGetInt32(args, i);
    return subimg < 0 ? SpriteArg_InstanceFrame(self) : subimg;
}
