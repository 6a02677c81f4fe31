// The own property names of one object as the Object functions and JSON.stringify list them:
// no prototypes, no internal names, in the enumeration order, filtered by attribute mask
// (1: enumerable properties only, 0: every property).
#pragma once

#include "core/RValue.h"

#include <functional>

class KZObjectBase;

// Calls visit with each own name (a string value that visit may copy but not keep); visit
// returns false to stop the walk. Returns the number of names visited.
int JS_ForEachOwnName(KZObjectBase* obj, int mask, const std::function<bool(RValue* name)>& visit);
