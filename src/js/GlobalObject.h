// The global object of object mode and the "resource" object of resource names.
// TODO: placeholder until the global object is built: nothing is added to it.
#pragma once

// Fills the global object (start-up, second after Function).
void JS_GlobalObjectSetup();
// Creates the global "resource" object mapping resource names to indices (after the chunk
// walk, object mode).
void JS_ResourceSetup();
