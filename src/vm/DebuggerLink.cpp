// Stand-in for the remote debugger link until it is built: no debugger ever connects, so there
// is nothing to forward console text to.
#include "vm/DebuggerLink.h"

// TODO: the debugger link replaces this with its 32 KB output buffer.
void Debug_BufferOutput(const char*) {}

int g_DebuggerServerPort = 6502;
bool g_bWaitForDebuggerConnect = false;

bool DebuggerIsConnected() { return false; }

void ProcessDebugPacket(DbgSocket*, IBuffer*, const uint8_t*, int) {}

void DebuggerSetConnected(bool) {}

void DebuggerDestroyIPSocket() {}

void Debug_DeleteALLBreakPoints() {}

void Debug_StartStopTarget(bool) {}

void DebuggerRunBackgroundMessageLoop() {}

void DebuggerStopBackgroundMessageLoop() {}

void Debug_InitRemoteInterface() {}

void TickDebugger() {}
