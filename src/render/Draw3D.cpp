// 3D mode and the world transform: the switch the room drawing and d3d_start use, the depth of
// 2D drawing, the view and projection setups of the legacy 3D functions and the surface copy,
// and the world-matrix edits with their stack. Everything goes through the back end's matrix
// slots, whose setter flushes the batch, and every write of the view or world matrix marks the
// transformed room extents stale, since view culling reads them.
#include "render/Draw3D.h"

#include "core/GameFlags.h"
#include "render/Display.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

bool GR_3DMode = false;
float GR_Depth = 0.0f;
bool g_SpriteIgnoreCull = false;
kzMatrix mstack[kTransformStackSize];
int mstacktop = -1;

namespace {

const float kDegToRad = 0.017453292f;

kzMatrix Identity()
{
    kzMatrix m = {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

void SetMatrix(eMatrix slot, const kzMatrix& m)
{
    Graphics::SetMatrix(slot, m.m);
    DirtyRoomExtents();
}

kzMatrix World()
{
    kzMatrix w;
    Graphics::GetMatrix(eMatrix_World, w.m);
    return w;
}

// world = m, or world = world x m: with row vectors m then applies after the world transform.
void ApplyWorld(const kzMatrix& m, bool add)
{
    if (!add) {
        SetMatrix(eMatrix_World, m);
        return;
    }
    kzMatrix w = World();
    kzMatrix::Multiply(w, w, m);
    SetMatrix(eMatrix_World, w);
}

kzMatrix Translation(float x, float y, float z)
{
    kzMatrix m = Identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

kzMatrix Scaling(float x, float y, float z)
{
    kzMatrix m = {};
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    m.m[15] = 1.0f;
    return m;
}

kzMatrix RotationAxis(float x, float y, float z, float angle)
{
    kzVector3 axis = {x, y, z};
    kzMatrix m;
    // NOTE: an axis of length 0 has no direction; normalising it would fill the world matrix
    // with NaN, so it gives the identity.
    if (x * x + y * y + z * z == 0.0f)
        return Identity();
    kzMatrix::CreateRotationAxis(m, axis, -angle);
    return m;
}

// The camera of the room-area setups: looking at the area's centre from eyeZ with the up vector
// turned by the angle.
void LookAtArea(float x, float y, float w, float h, float angle, float eyeZ)
{
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float b = angle * -kDegToRad;
    kzMatrix view;
    kzMatrix::LookAtLH(view, {cx, cy, eyeZ}, {cx, cy, 0.0f}, {std::sin(b), std::cos(b), 0.0f});
    SetMatrix(eMatrix_View, view);
}

} // namespace

bool GR_3D_Set_Mode(bool on)
{
    if (on == GR_3DMode)
        return true;
    Graphics::Flush();
    GR_3DMode = on;
    GR_D3D_Set_Perspective(on);
    SetZBuffer(set_zbuffer);
    return true;
}

void GR_3D_Set_Depth(float d)
{
    GR_Depth = GR_3DMode || g_isTolvar ? std::min(std::max(d, -16000.0f), 16000.0f) : 0.0f;
}

void GR_3D_Projection_LookAt(float xFrom, float yFrom, float zFrom, float xTo, float yTo, float zTo, float xUp,
                             float yUp, float zUp)
{
    kzMatrix view;
    kzMatrix::LookAtLH(view, {xFrom, yFrom, zFrom}, {xTo, yTo, zTo}, {xUp, yUp, zUp});
    SetMatrix(eMatrix_View, view);
}

void GR_3D_Projection_LookAt_Ext(float xFrom, float yFrom, float zFrom, float xTo, float yTo, float zTo, float xUp,
                                 float yUp, float zUp, float angle, float aspect, float znear, float zfar)
{
    GR_3D_Projection_LookAt(xFrom, yFrom, zFrom, xTo, yTo, zTo, xUp, yUp, zUp);
    g_ProjIsOrtho = false;
    g_ProjNear = znear;
    g_ProjFar = zfar;
    const float r = (float)g_RenderTargetActive;
    kzMatrix projection;
    kzMatrix::PerspectiveFovLH(projection, angle * kDegToRad * r, aspect * r, znear, zfar);
    SetMatrix(eMatrix_Projection, projection);
    g_SpriteIgnoreCull = false;
}

void GR_3D_Projection_Ortho(float x, float y, float w, float h, float angle)
{
    LookAtArea(x, y, w, h, angle, -16000.0f);
    g_ProjIsOrtho = true;
    g_ProjNear = 1.0f;
    g_ProjFar = 32000.0f;
    // The negative height makes room y grow downwards on the window; a render target (sign -1)
    // is stored the other way up.
    kzMatrix projection;
    kzMatrix::OrthoLH(projection, w, -((float)g_RenderTargetActive * h), 1.0f, 32000.0f);
    SetMatrix(eMatrix_Projection, projection);
    g_SpriteIgnoreCull = true;
}

void GR_3D_Projection_Perspective(float x, float y, float w, float h, float angle)
{
    LookAtArea(x, y, w, h, angle, -w);
    g_ProjIsOrtho = false;
    g_ProjNear = 1.0f;
    g_ProjFar = 32000.0f;
    // With the near plane at 1 and the eye w away, the plane z = 0 fills the view exactly.
    kzMatrix projection;
    kzMatrix::PerspectiveLH(projection, 1.0f, (float)g_RenderTargetActive * (h / w), 1.0f, 32000.0f);
    SetMatrix(eMatrix_Projection, projection);
    g_SpriteIgnoreCull = false;
}

void GR_3D_Transform_Set_Identity() { ApplyWorld(Identity(), false); }

void GR_3D_Transform_Set_Translation(float x, float y, float z) { ApplyWorld(Translation(x, y, z), false); }

void GR_3D_Transform_Add_Translation(float x, float y, float z) { ApplyWorld(Translation(x, y, z), true); }

void GR_3D_Transform_Set_Scaling(float x, float y, float z) { ApplyWorld(Scaling(x, y, z), false); }

void GR_3D_Transform_Add_Scaling(float x, float y, float z) { ApplyWorld(Scaling(x, y, z), true); }

namespace {

void Rotation(void (*build)(kzMatrix&, float), float angle, bool add)
{
    kzMatrix m;
    build(m, angle);
    ApplyWorld(m, add);
}

} // namespace

void GR_3D_Transform_Set_Rotation_X(float angle) { Rotation(kzMatrix::SetXRotation, angle, false); }

void GR_3D_Transform_Set_Rotation_Y(float angle) { Rotation(kzMatrix::SetYRotation, angle, false); }

void GR_3D_Transform_Set_Rotation_Z(float angle) { Rotation(kzMatrix::SetZRotation, angle, false); }

void GR_3D_Transform_Add_Rotation_X(float angle) { Rotation(kzMatrix::SetXRotation, angle, true); }

void GR_3D_Transform_Add_Rotation_Y(float angle) { Rotation(kzMatrix::SetYRotation, angle, true); }

void GR_3D_Transform_Add_Rotation_Z(float angle) { Rotation(kzMatrix::SetZRotation, angle, true); }

void GR_3D_Transform_Set_Rotation_Axis(float x, float y, float z, float angle)
{
    ApplyWorld(RotationAxis(x, y, z, angle), false);
}

void GR_3D_Transform_Add_Rotation_Axis(float x, float y, float z, float angle)
{
    ApplyWorld(RotationAxis(x, y, z, angle), true);
}

void GR_3D_Transform_Stack_Clear() { mstacktop = -1; }

bool GR_3D_Transform_Stack_Empty() { return mstacktop < 0; }

bool GR_3D_Transform_Stack_Push()
{
    if (mstacktop >= kTransformStackSize - 1)
        return false;
    mstack[++mstacktop] = World();
    return true;
}

bool GR_3D_Transform_Stack_Pop()
{
    if (mstacktop < 0)
        return false;
    SetMatrix(eMatrix_World, mstack[mstacktop--]);
    return true;
}

bool GR_3D_Transform_Stack_Top()
{
    if (mstacktop < 0)
        return false;
    // The extents are left as they are here.
    Graphics::SetMatrix(eMatrix_World, mstack[mstacktop].m);
    return true;
}

bool GR_3D_Transform_Stack_Discard()
{
    if (mstacktop < 0)
        return false;
    --mstacktop;
    return true;
}

void GR_3D_TransformVertex(float& x, float& y, float& z)
{
    const kzMatrix w = World();
    const float* m = w.m;
    const float px = x, py = y, pz = z;
    x = m[0] * px + m[4] * py + m[8] * pz + m[12];
    y = m[1] * px + m[5] * py + m[9] * pz + m[13];
    z = m[2] * px + m[6] * py + m[10] * pz + m[14];
}

float GR_3D_RecipSqrt(float lengthSquared)
{
#if defined(__SSE__)
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(lengthSquared)));
#else
    const float r = 1.0f / std::sqrt(lengthSquared);
#endif
    return r * (3.0f - lengthSquared * r * r) * 0.5f;
}
