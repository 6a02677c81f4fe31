// The demonstration game's compiled code: events and creation codes that print what happens,
// bound to the code indices of tools/databuilder/examples/demo.json. The shape editor's
// compiled code takes their place.
#pragma once

#include "core/CodeTables.h"

// The demonstration's code table, in code-index order, and its length.
extern SCodeBinding g_DemoQSLFuncs[];
extern const int g_DemoCodeCount;
