// Cameras: what the loader and the room changes need of the camera manager.
// TODO(cameras): placeholder until cameras exist.
#pragma once

class CCameraManager {
public:
    // Removes every camera.
    void Clean();
    // Creates the default camera.
    void CreateDefaultCamera();
    // Registers the camera script functions.
    static void SetupQSLFunctions();
    // At room start: makes the manager's script instance; at room end: destroys it.
    void StartRoom();
    void EndRoom();
};

extern CCameraManager g_CM;
