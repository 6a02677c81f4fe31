// The Math object of the JavaScript-style layer.
// TODO: placeholder until the Math object is built.
#pragma once

// Builds the Math object and binds "Math" globally.
void JS_MathObjectSetup();
