// The physics world: what the command line and the options need of it.
// TODO: placeholder until physics exists.
#pragma once

class CPhysicsWorld {
public:
    // Turns physics debug drawing on ("-debug", "Debug" in options.ini).
    static void SetDebugMode();
    // True once debug drawing was turned on.
    static bool ms_DebugDraw;
};
