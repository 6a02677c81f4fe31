// The buffer script functions: creating, reading, writing, saving and loading byte buffers by
// id, asynchronously too, with their digests, Base64 text, surfaces and vertex data.
#pragma once

// Registers the 37 buffer functions with Function_Add (start-up order: after the gamepad
// functions, before the vertex-buffer functions).
void InitBufferFunctions();
