// Cameras of the new-format rooms and the manager that owns them.
// TODO: placeholder until cameras exist: a manager without cameras whose saved form is an empty
// camera list.
#pragma once

class IBuffer;

class CCameraManager {
public:
    // Writes the camera list: the slot count, then per slot 1 and the camera, or 0.
    void Serialize(IBuffer* buffer);
    // Replaces the cameras with a saved camera list; false when it cannot be read.
    bool DeSerialize(IBuffer* buffer);
};

// The camera manager.
extern CCameraManager g_CM;
