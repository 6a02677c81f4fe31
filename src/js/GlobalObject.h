// The global object of object mode: the values undefined, NaN and Infinity, the global
// functions, the global object's own internal properties, "global" (itself) and "wz", the WZ
// object that gathers the engine's built-in functions, constants and global built-in
// variables and sits last in the scope chain; and, after loading, "resource", which maps every
// resource name to its index.
#pragma once

class KZObjectBase;

// The WZ object of the running start-up; null before the first one.
extern KZObjectBase* g_pWZObject;

// Fills the global object and builds the WZ object, linked behind the scope head (start-up,
// second after Function; its "[[Prototype]]" entries are pointed at Object.prototype later).
void JS_GlobalObjectSetup();
// Builds the "resource" object of resource names and binds it globally (after the chunk
// walk, object mode).
void JS_ResourceSetup();
