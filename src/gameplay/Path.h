// Paths: the path table, filled from the "PATH" chunk.
// TODO: placeholder until paths exist: the reader accepts its chunk.
#pragma once

#include <cstdint>

// Module start; empties the table (start of every data load); shutdown.
void INITIALIZE_Path();
void Path_Init();
void Path_Quit();
// The "PATH" reader.
bool Path_Load(const uint8_t* body, int size, const uint8_t* base);
