// The physics world of a room and the contact being reported to a collision event.
// TODO: placeholder until physics exists: a world with a scale and no contacts.
#pragma once

class CInstance;

class CPhysicsWorld {
public:
    // Contact points of the collision being reported when inst takes part in it, else 0.
    int GetCurrentContactPointCount(CInstance* inst);
    // Point (pixels) or normal of contact point i of that collision; false when there is none.
    bool GetCurrentContactPosition(CInstance* inst, int i, float& x, float& y);
    bool GetCurrentContactNormal(CInstance* inst, int i, float& x, float& y);

    // Turns physics debug drawing on ("-debug", "Debug" in options.ini).
    static void SetDebugMode();

    float m_pixelToMetreScale = 0.1f; // metres per pixel
    // True once debug drawing was turned on.
    static bool ms_DebugDraw;
};
