// Paths: the path table and the queries instance motion makes of a path.
// TODO: placeholder until paths exist: there are no paths, so Path_Data is always null.
#pragma once

#include <cstdint>

class CPath {
public:
    // Total length of the path's computed points.
    float GetPathLength() const { return 0.0f; }
    // x, y and point speed (percent) at fraction t of the length; an empty path gives (0, 0, 100).
    void GetPosition(float t, float& x, float& y, float& speed) const;
    // The x or y at fraction t.
    float XPosition(float t) const;
    float YPosition(float t) const;
};

// The path of that index, null out of range.
CPath* Path_Data(int index);
// The index of the path of that name; -1 when none.
int Path_Find(const char* name);
// Module start; empties the table (start of every data load); shutdown.
void INITIALIZE_Path();
void Path_Init();
void Path_Quit();
// The "PATH" reader (accepts the chunk until paths exist).
bool Path_Load(const uint8_t* body, int size, const uint8_t* base);
