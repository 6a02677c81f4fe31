// Paths: the path table.
// TODO: placeholder until paths exist; the table is empty.

#include "gameplay/Path.h"

int Path_Find(const char*) { return -1; }
