// Paths: the path table.
// TODO: placeholder until paths exist: every path is empty and the table has none.

#include "gameplay/Path.h"

void CPath::GetPosition(float, float& x, float& y, float& speed) const
{
    x = 0.0f;
    y = 0.0f;
    speed = 100.0f;
}

float CPath::XPosition(float) const { return 0.0f; }

float CPath::YPosition(float) const { return 0.0f; }

CPath* Path_Data(int) { return nullptr; }

int Path_Find(const char*) { return -1; }

void INITIALIZE_Path() {}
void Path_Init() {}
void Path_Quit() {}
bool Path_Load(const uint8_t*, int, const uint8_t*) { return true; }
