// Cameras: what the loader needs of the camera manager.
// TODO: placeholder until rooms and views exist.
#pragma once

class CCameraManager {
public:
    // Removes every camera.
    void Clean();
    // Creates the default camera.
    void CreateDefaultCamera();
    // Registers the camera script functions.
    static void SetupQSLFunctions();
};

extern CCameraManager g_CM;
