// Paths: the table of path resources.
// TODO: placeholder until paths exist: no path is loaded yet.
#pragma once

#include <cstdint>

// The index of the path of that name; -1 when none.
int Path_Find(const char* name);
// Module start; empties the table (start of every data load); shutdown.
void INITIALIZE_Path();
void Path_Init();
void Path_Quit();
// The "PATH" reader (accepts the chunk until paths exist).
bool Path_Load(const uint8_t* body, int size, const uint8_t* base);
