// The view's window and context handles: those of the platform's open context.

#include "platform/WindowHandles.h"

#include "platform/Platform.h"

void* GetWindow() { return Platform_GetWindowHandle(); }

void* GetOglContext() { return Platform_GetContextHandle(); }
