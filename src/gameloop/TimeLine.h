// Timelines: the table of timelines.
// TODO(issue 6): placeholder until timelines exist.
#pragma once

#include <cstdint>

// The timeline's name, "<undefined>" when there is no timeline of that index.
const char* TimeLine_Name(int index);
// TODO(issue 6): until timelines are read, the "TMLN" reader accepts its chunk.
// Empties the table (start of every data load); shutdown.
void TimeLine_Init();
void TimeLine_Quit();
// The "TMLN" reader.
bool TimeLine_Load(const uint8_t* body, int size, const uint8_t* base);
// Binds the moments' code; true.
bool TimeLine_Prepare();
// The first index holding a timeline of that name (exact); -1 when none.
int TimeLine_Find(const char* name);
