// Platform information: the read-only built-in variables os_type, os_device, os_version,
// os_browser, browser_width and browser_height, and the platform constants.
// TODO: placeholder until the platform information functions exist: the variables with this
// build's values and only the container-kind constants.
#pragma once

// Appends the platform constants to the constant list.
void InitZumoFunctionConstants();
// Registers the six platform variables, read-only, in their order.
void InitZumoBuiltInVariables();
// This build's platform number (os_type): 1.
double Zumo_GetPlatform_DoWork();
// Per step platform update (achievements queue, pause event).
void UpdateZumoFunctions();
