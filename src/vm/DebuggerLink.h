// What the rest of the runner needs of the remote debugger link.
#pragma once

// Appends console text to the debugger's output buffer.
void Debug_BufferOutput(const char* text);
// Per frame debugger service.
void TickDebugger();
