// The resolution of the display that shows the main window.
#pragma once

// The dots per inch of the main window's display, horizontally and vertically; both 0 without
// a window or when the display does not report them.
void Platform_GetDisplayDPI(float* x, float* y);
