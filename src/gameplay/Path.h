// Paths: the table of path resources.
// TODO: placeholder until paths exist: no path is loaded yet.
#pragma once

// The index of the path of that name; -1 when none.
int Path_Find(const char* name);
