// The 3D drawing state with its initial values.
// TODO(drawing functions): placeholder until the 3D functions and lights exist.
#include "drawing/Draw3D.h"

bool GR_3DMode = false;
float GR_Depth = 0.0f;

float g_LightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float g_LightColour[8][4] = {{1.0f, 0.0f, 0.0f, 0.0f}};
float g_LightPos[8][4] = {};
float g_LightRange[8] = {};
int g_LightTypes[8] = {};
uint32_t g_LightFlags = 0;
int g_MaxUsedLights = 0;

void GR_3D_Light_Process() {}
