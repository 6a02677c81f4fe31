// The platform-service module: the platform constants and read-only variables, the
// registration of the module's script functions, its per-step update (the achievement post
// queue and the one-step pause flag) and its shutdown. InitZumoFunctions (the locks, the
// achievement cache, the module's 345 script functions, then InitJavaScriptFunctions) and
// QuitZumoFunctions (writes the achievement cache back) are declared with the other families
// in gameloop/QSLFunctions.h.
#pragma once

#include "platform/ShellHooks.h"

// Appends the platform constants to the constant list (93; 92 in the new format, without
// os_psp).
void InitZumoFunctionConstants();
// Registers the six platform variables, read-only, in their order.
void InitZumoBuiltInVariables();
// This build's platform number (os_type): 1.
double Zumo_GetPlatform_DoWork();

// Once per step on the main thread: the achievement post queue, then the pause flag.
void UpdateZumoFunctions();

// True during exactly the one step after a pause notice; os_is_paused reads it.
extern bool g_OSPauseEvent;
// The platform's pause notice.
void RaiseOSPauseEvent();
// The same notice from a suspend (true) and resume (false) source; a resume clears both flags
// and lets a paused run step again unless a debugger holds it.
void RaiseOSPauseEvent_Metro(bool suspending);
// The pause-flag step of UpdateZumoFunctions: a raised notice becomes the flag for one step.
void UpdateOSEvents();
