// Objects: the table of object kinds.
// TODO(issue 6): placeholder; no objects are loaded yet, so every index is absent.

#include "gameloop/Object.h"

const char* Object_Name(int) { return "<undefined>"; }
