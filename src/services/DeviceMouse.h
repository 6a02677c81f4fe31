// Engine helpers of the device mouse functions: the raw window position of a pointer device
// and the window-to-GUI conversion (also used by the gesture recogniser).
#pragma once

// The window position of device 0 to 9; 0 for any other index.
int GetRawMouseX(int device);
int GetRawMouseY(int device);
// A window point in GUI coordinates (the 2D part of the GUI transform, not rounded).
void ConvertRawToGUI(float x, float y, float& gx, float& gy);
