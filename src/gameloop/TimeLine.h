// Timelines: the table of timelines.
// TODO(issue 6): placeholder until timelines exist.
#pragma once

// The timeline's name, "<undefined>" when there is no timeline of that index.
const char* TimeLine_Name(int index);
// The first index holding a timeline of that name (exact); -1 when none.
int TimeLine_Find(const char* name);
