// The buffer script functions: creating, reading, writing, saving and loading byte buffers by
// id, asynchronously too, with their digests, Base64 text, surfaces and vertex data.
#pragma once

#include "core/RValue.h"

class IBuffer;

// Registers the 37 buffer functions with Function_Add (start-up order: after the gamepad
// functions, before the vertex-buffer functions), then runs the completions. The functions on
// surfaces, vertex buffers and the asynchronous file queue keep their place in the table, but
// the layers that own those fill them in (Family_Replace) from a completion.
void InitBufferFunctions();
// Adds a completion (the upper layers do, at start-up); false when there is no room.
bool BufferFunctions_AddCompletion(void (*complete)());
// The buffer named by argument i, or null after the non-fatal message.
IBuffer* ArgBuffer(RValue* args, int i, const char* message = "Illegal Buffer Index");
