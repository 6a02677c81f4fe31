// The 3D drawing state the rendering back end reads: 3D mode, the depth of 2D drawing and the
// light tables of the built-in lit shaders.
// TODO(drawing functions): placeholder until the 3D functions and lights exist: 3D mode off,
// depth 0, every light off.
#pragma once

#include <cstdint>

// True while 3D drawing mode is on.
extern bool GR_3DMode;
// The z of every 2D vertex.
extern float GR_Depth;

// Places 2D drawing at depth d: in 3D mode or in the new format d clamped to -16000..16000 (the
// depth range the 2D projection shows), otherwise 0 whatever d is.
void GR_3D_Set_Depth(float d);

// The lights, 8 of each table: ambient colour (r, g, b, a, 0..1); per light its colour, its
// direction (x, y, z, 0) or position (x, y, z, 1), its range and its type (0 directional,
// 1 point); the enable bits; the number of lights the lit shaders must hold (0 to 8).
extern float g_LightAmbient[4];
extern float g_LightColour[8][4];
extern float g_LightPos[8][4];
extern float g_LightRange[8];
extern int g_LightTypes[8];
extern uint32_t g_LightFlags;
extern int g_MaxUsedLights;

// Recomputes derived light data after a view or world change (nothing on this back end).
void GR_3D_Light_Process();
// An orthographic view of the room rectangle (x, y, w, h) turned by angle degrees, drawn the
// right way up on the window or a render target; sprite culling off.
void GR_3D_Projection_Ortho(float x, float y, float w, float h, float angle);
