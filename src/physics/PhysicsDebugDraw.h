// The 2D primitives the physics debug views draw with (room pixels, the current draw colour).
// They are the engine's own primitives; tests put recorders in their place.
#pragma once

struct SPhysicsDebugPrimitives {
    void (*line)(float x1, float y1, float x2, float y2);
    void (*triangle)(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
    void (*ellipse)(float x1, float y1, float x2, float y2, bool outline);
    void (*rectangle)(float x1, float y1, float x2, float y2, bool outline);
};

extern SPhysicsDebugPrimitives g_PhysicsDebugPrimitives;

// The library debug-draw flags of the script's phy_debug_render_ bits: shapes 1 and joints 2
// stay, centres of mass 4 become 16, bounding boxes 8 become 4, collision pairs 64 become 8;
// 16 and 32 select nothing.
inline unsigned PhysicsDebug_LibraryFlags(unsigned flags)
{
    return (flags & 3) | ((flags & 4) << 2) | ((flags >> 1) & 4) | ((flags >> 3) & 8);
}
