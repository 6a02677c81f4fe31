// The Math object of the JavaScript-style layer.
// TODO: placeholder until the Math object is built.

#include "js/MathObject.h"

void JS_MathObjectSetup() {}
