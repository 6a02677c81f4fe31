// Cameras: what the loader needs of the camera manager.
// TODO: placeholder until rooms and views exist.
#pragma once

class IBuffer;

class CCameraManager {
public:
    // Removes every camera.
    void Clean();
    // Creates the default camera.
    void CreateDefaultCamera();
    // Registers the camera script functions.
    static void SetupQSLFunctions();
    // Writes the camera list of a saved game: the slot count, then per slot 1 and the camera,
    // or 0. TODO: no camera is kept yet, so the list is empty.
    void Serialize(IBuffer* buffer);
    // Replaces the cameras with a saved camera list; false when it cannot be read. TODO: only
    // empty slots can be read until cameras exist.
    bool DeSerialize(IBuffer* buffer);
};

extern CCameraManager g_CM;
