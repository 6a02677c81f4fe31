// The global object of object mode.
// TODO: placeholder: the global values, functions and the WZ object come with it.

#include "js/GlobalObject.h"

void JS_GlobalObjectSetup() {}

void JS_ResourceSetup() {}
