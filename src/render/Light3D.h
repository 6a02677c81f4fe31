// The lights of lit 3D drawing: 8 lights, each directional or a point light with a range, with
// a colour; the enabled set and its counts by type, from which the back end picks the lit shader
// variant and the light slots it uploads; and the ambient colour. Colour words carry red in the
// low byte; stored colours are 0..1 with alpha 1. A light number keeps only its low three bits.
#pragma once

#include <cstdint>

// The ambient colour (r, g, b, a).
extern float g_LightAmbient[4];
// Per light: colour (r, g, b, a); direction (x, y, z, 0) or position (x, y, z, 1); range
// (1,000,000 for directional lights); type (0 directional, 1 point).
extern float g_LightColour[8][4];
extern float g_LightPos[8][4];
extern float g_LightRange[8];
extern int g_LightTypes[8];
// Bit i set while light i is enabled.
extern uint32_t g_LightFlags;
// Of the enabled lights: the highest index (0 when none), the counts by type and the larger
// count (what the lit shaders must hold).
extern int g_HighestUsedLight;
extern int g_NumUsedDirectionalLights;
extern int g_NumUsedPointLights;
extern int g_MaxUsedLights;

// The ambient colour from a colour word.
void GR_3D_Set_Ambient(uint32_t colour);
// Light i becomes a directional light along (x, y, z) (stored as given) in the colour.
void GR_3D_Light_Define_Direction(int light, float x, float y, float z, uint32_t colour);
// Light i becomes a point light at (x, y, z) with the range (0.001 for a range of 0 or less).
void GR_3D_Light_Define_Point(int light, float x, float y, float z, float range, uint32_t colour);
// Switches light i and recounts the enabled lights (a definition reaches the counts only here).
void GR_3D_Light_Enable(int light, bool on);
// After a view or world change: nothing (lights are not re-transformed).
void GR_3D_Light_Process();

// The script-side copies of the lights, which user shaders receive: per light the reversed unit
// direction and 1 (directional) or zeros, the position and range (point) or zeros, the colour
// (r, g, b, 1), 1 or 0 for enabled, and the type; the ambient colour word as the script gave
// it (0xFFFFFFFF at start); and the script's lighting switch.
extern float g_Light_Direction[8][4];
extern float g_Light_Point[8][4];
extern float g_Light_Colours[8][4];
extern float g_Light_Enable[8];
extern int g_Light_Type[8];
extern uint32_t g_AmbientColour;
extern bool g_LightingEnabled;
