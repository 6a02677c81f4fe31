// Cameras: what the loader and the room changes need of the camera manager.
// TODO(cameras): placeholder until cameras exist.
#pragma once

class IBuffer;

class CCamera {
public:
    // True for a plain 2D camera (culling against the room extents applies).
    bool Is2D() const { return true; }
};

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

    // The camera drawing goes through; null when none (no camera exists yet).
    CCamera* GetActiveCamera() { return nullptr; }

    // At room start: makes the manager's script instance; at room end: destroys it.
    void StartRoom();
    void EndRoom();
};

extern CCameraManager g_CM;
