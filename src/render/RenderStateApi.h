// The platform-neutral render-state API: blend modes, culling, z-buffer, fog, alpha test,
// lighting, texture interpolation and repeat, as the script functions, particles, the room
// drawer and start-up ask for them. Every setter writes pending values of the render-state
// cache; nothing reaches OpenGL before the next flush.
#pragma once

#include <cstdint>

// Blend mode: 1 add, 2 max, 3 subtract, anything else normal (colour and alpha factors alike).
void GR_D3D_Set_Blend(int mode);
// Source and destination factors (eBlend) for colour and alpha.
void GR_D3D_Set_Blend_Ext(int src, int dest);
// Which colour channels are written.
void GR_D3D_Set_Colour_Write_Enable(bool red, bool green, bool blue, bool alpha);
// Back-face culling on (counter-clockwise faces culled) or off.
void GR_D3D_Set_Culling(bool on);
// Records the z-buffer request; the depth test is on only in 3D mode with the request set.
void SetZBuffer(bool on);
// Lighting of the 36-byte format's built-in shaders.
void GR_D3D_Set_Lighting(bool on);
// Smooth (true) or flat shading.
void GR_D3D_Set_Shading(bool smooth);
// Linear fog from start to end in the colour (a script colour), or fog off (nothing else
// changes then).
void GR_D3D_Set_Fog(bool on, uint32_t colour, int16_t start, int16_t end);
// Re-sends the fog distances from the requested settings.
void _SetFogDistances();
// Depth writes.
void GR_D3D_Set_Z_Write_Enable(bool on);
// Alpha test on or off (ignored before graphics are initialised); its reference (0 to 255)
// and function; and the pending values of the three.
void GR_D3D_Set_Alpha_Test_Enable(bool on);
void GR_D3D_Set_Alpha_Test_Ref(uint32_t ref);
void GR_D3D_Set_Alpha_Test_Func(uint32_t func);
bool GR_D3D_Get_Alpha_Test_Enable();
uint32_t GR_D3D_Get_Alpha_Test_Ref();
uint32_t GR_D3D_Get_Alpha_Test_Func();
// Linear (true) or nearest texture filtering on every stage, or on one stage 0 to 7.
void GR_D3D_Set_Texture_Interpolation(bool linear);
void GR_D3D_Set_Texture_Interpolation_Ext(int stage, bool linear);
// Repeating (true) or clamped texture coordinates on every stage, or on one stage 0 to 7.
void GR_D3D_Set_Texture_Repeat(bool repeat);
void GR_D3D_Set_Texture_Repeat_Ext(int stage, bool repeat);
// The requested settings of stage 0, and of one stage (outside 0 to 7: linear, no repeat).
bool GR_D3D_Get_Texture_Interpolation();
bool GR_D3D_Get_Texture_Repeat();
bool GR_D3D_Get_Texture_Interpolation_Ext(int stage);
bool GR_D3D_Get_Texture_Repeat_Ext(int stage);
// Flushes the batch, then texture blending (nothing on this back end).
void GR_D3D_Set_Texture_Blending(bool on);
// Records whether 3D mode projects in perspective.
void GR_D3D_Set_Perspective(bool on);
// The initial states after the display opens or is reset (only once graphics are initialised):
// blending, depth test, fog, texture filtering and repeat from the requested settings, then
// every state re-sent to OpenGL.
void GR_D3D_Settings_Init();
