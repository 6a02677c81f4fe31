// The 3D drawing state with its initial values.
// TODO(drawing functions): placeholder until the 3D functions and lights exist.
#include "drawing/Draw3D.h"

#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "core/Matrix.h"
#include "render/Display.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cmath>

// Holds the mode, depth and light globals, and sets the 2D depth and an orthographic view. No
// light is enabled at the start, and the light update does nothing.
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

void GR_3D_Set_Depth(float d)
{
    GR_Depth = GR_3DMode || g_isTolvar ? std::min(std::max(d, -16000.0f), 16000.0f) : 0.0f;
}

void GR_3D_Projection_Ortho(float x, float y, float w, float h, float angle)
{
    // Degrees to radians, negated: an angle of 90 gives about -1.5708 and so an up vector of (-1,
    // 0, 0).
    const float a = -angle * 0.017453292f;
    kzMatrix view, projection;
    kzMatrix::LookAtLH(view, {x + w / 2, y + h / 2, -16000.0f}, {x + w / 2, y + h / 2, 0}, {std::sin(a), std::cos(a), 0});
    // Seen from the eye at z -16000, the planes at 1 and 32000 cover world z from -15999 to 16000.
    kzMatrix::OrthoLH(projection, w, -(float)g_RenderTargetActive * h, 1.0f, 32000.0f);
    Graphics::SetMatrix(eMatrix_View, view.m);
    DirtyRoomExtents();
    Graphics::SetMatrix(eMatrix_Projection, projection.m);
    DirtyRoomExtents();
    CSprite::ms_ignoreCull = true;
}
