// One camera: its matrices (kept with their product and inverses, so that drawing and the
// coordinate conversions never invert a matrix), the 2D and perspective builders, the per-step
// follow logic shared with the legacy views, the hand-over to the renderer, the camera scripts
// and the saved camera record.

#include "rooms/Camera.h"

#include "containers/Buffer.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/SavedFields.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/VertexBatcher.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

// Degrees to radians as a float, negated: camera angles turn the other way round.
constexpr float kNegDegToRad = -0.017453292f;
constexpr float kRadToDeg = 57.295776f;
constexpr float kTwoPi = 6.2831855f;
// The 2D eye sits this far in front of the room; both projections reach this far.
constexpr float kEyeDistance2D = 16000.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 32000.0f;

kzMatrix Identity()
{
    kzMatrix m = {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// The inverse, or the matrix itself when it has none. NOTE: computed in double precision: a
// single-precision inverse lands a hair off whole numbers, and converting a window point
// through it then truncates to the pixel before.
kzMatrix Inverse(const kzMatrix& m)
{
    kzMatrix inv = m;
    inv.InvertPrecise();
    return inv;
}

kzVector3 NormalisedColumn(const kzMatrix& m, int column)
{
    const float x = m.m[column], y = m.m[4 + column], z = m.m[8 + column];
    const float length = sqrtf(x * x + y * y + z * z);
    if (length == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    return {x / length, y / length, z / length};
}

// The view's up vector for an angle in degrees.
kzVector3 UpVector(float angle)
{
    const float r = angle * kNegDegToRad;
    return {sinf(r), cosf(r), 0.0f};
}

void PutMatrix(IBuffer* b, const kzMatrix& m)
{
    for (float f : m.m)
        SavedField_Put(b, eBuffer_F32, f);
}

void ReadMatrix(SSavedFieldReader& r, kzMatrix& m)
{
    for (float& f : m.m)
        f = r.Float();
}

} // namespace

// ---- Follow rule shared with the legacy views ----

CInstance* View_FindFollowTarget(int target)
{
    if (target < 0)
        return nullptr;
    if (target > 99999) {
        CInstance* inst = Instance_Find(target);
        return inst && Instance_IsLive(inst) ? inst : nullptr;
    }
    CObjectWZ* object = Object_Data(target);
    if (!object)
        return nullptr;
    for (SInstanceList::Node* n = object->m_Instances.m_pFirst; n && n->m_pInstance; n = n->m_pNext)
        if (Instance_IsLive(n->m_pInstance))
            return n->m_pInstance;
    return nullptr;
}

float View_FollowAxis(float pos, float size, float border, float p, float roomSize, float speed)
{
    float to = pos;
    if (2.0f * border >= size)
        to = p - size * 0.5f;
    else if (p - border < pos)
        to = p - border;
    else if (p + border > pos + size)
        to = p + border - size;
    to = fmaxf(to, 0.0f);
    if (roomSize < to + size)
        to = roomSize - size;
    if (speed >= 0.0f) {
        if (to > pos + speed)
            to = pos + speed;
        else if (to < pos - speed)
            to = pos - speed;
    }
    return to;
}

// ---- CCamera ----

CCamera::CCamera()
    : m_projMat(Identity()), m_viewMat(Identity()), m_viewProjMat(Identity()), m_invProjMat(Identity()),
      m_invViewMat(Identity()), m_invViewProjMat(Identity())
{
}

void CCamera::Update2D()
{
    const float* p = m_projMat.m;
    const float* v = m_viewMat.m;
    m_is2D = p[1] == 0.0f && p[2] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[8] == 0.0f && p[9] == 0.0f &&
             p[11] == 0.0f && v[2] == 0.0f && v[6] == 0.0f;
}

void CCamera::UpdateDerived()
{
    kzMatrix::Multiply(m_viewProjMat, m_viewMat, m_projMat);
    m_invViewProjMat = Inverse(m_viewProjMat);
    Update2D();
}

void CCamera::SetViewMat(const kzMatrix& view)
{
    m_viewMat = view;
    m_invViewMat = Inverse(view);
    UpdateDerived();
}

void CCamera::SetProjMat(const kzMatrix& projection)
{
    m_projMat = projection;
    m_invProjMat = Inverse(projection);
    UpdateDerived();
}

kzVector3 CCamera::GetCamPos() const { return {m_invViewMat.m[12], m_invViewMat.m[13], m_invViewMat.m[14]}; }

kzVector3 CCamera::GetCamDir() const { return NormalisedColumn(m_viewMat, 2); }

kzVector3 CCamera::GetCamUp() const { return NormalisedColumn(m_viewMat, 1); }

kzVector3 CCamera::GetCamRight() const { return NormalisedColumn(m_viewMat, 0); }

void CCamera::Build2DView(float centreX, float centreY)
{
    kzMatrix view, projection;
    kzMatrix::LookAtLH(view, {centreX, centreY, -kEyeDistance2D}, {centreX, centreY, 0.0f}, UpVector(m_viewAngle));
    kzMatrix::OrthoLH(projection, m_viewWidth, m_viewHeight, kNear, kFar);
    SetViewMat(view);
    SetProjMat(projection);
}

void CCamera::Build3DView(float centreX, float centreY)
{
    kzMatrix view, projection;
    kzMatrix::LookAtLH(view, {centreX, centreY, -m_viewWidth}, {centreX, centreY, 0.0f}, UpVector(m_viewAngle));
    // NOTE: a zero view width is refused by the projection builder (identity).
    kzMatrix::PerspectiveLH(projection, 1.0f, m_viewWidth != 0.0f ? -m_viewHeight / m_viewWidth : 0.0f, kNear, kFar);
    SetViewMat(view);
    SetProjMat(projection);
}

void CCamera::Rebuild()
{
    const float cx = m_viewX + m_viewWidth * 0.5f, cy = m_viewY + m_viewHeight * 0.5f;
    if (IsOrthoProj())
        Build2DView(cx, cy);
    else
        Build3DView(cx, cy);
}

void CCamera::CameraUpdate()
{
    if (m_updateScript != -1) {
        ExecuteScript(m_updateScript);
        return;
    }
    if (m_targetInstance < 0) {
        if (m_viewDirty)
            Rebuild();
        return;
    }
    CInstance* inst = View_FindFollowTarget(m_targetInstance);
    if (!inst)
        return;
    if (inst->i_bboxdirty)
        inst->Compute_BoundingBox(true);
    // Without a running room the rectangle is not kept inside one.
    const float roomW = Run_Room ? (float)Run_Room->m_width : INFINITY;
    const float roomH = Run_Room ? (float)Run_Room->m_height : INFINITY;
    m_viewX = View_FollowAxis(m_viewX, m_viewWidth, m_borderX, floorf(inst->i_x), roomW, m_speedX);
    m_viewY = View_FollowAxis(m_viewY, m_viewHeight, m_borderY, floorf(inst->i_y), roomH, m_speedY);
    Rebuild();
}

SCameraArea CCamera::GetViewArea() const
{
    if (!IsOrthoProj()) {
        if (!Run_Room)
            return {0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
        return {0.0f, 0.0f, (float)Run_Room->m_width, (float)Run_Room->m_height, 0.0f};
    }
    // The area the inverse view x projection maps clip space onto: its axes give the size and
    // rotation, the camera position its centre.
    const float* v = m_invViewProjMat.m;
    const float w = 2.0f * sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const float h = 2.0f * sqrtf(v[4] * v[4] + v[5] * v[5] + v[6] * v[6]);
    float angle = 0.0f;
    if (h != 0.0f) {
        // NOTE: rounding can take the cosine a hair past 1.
        float r = acosf(fminf(fmaxf(2.0f * v[5] / h, -1.0f), 1.0f));
        if (2.0f * v[4] / h < 0.0f)
            r = kTwoPi - r;
        angle = r * kRadToDeg;
    }
    return {m_invViewMat.m[12] - w * 0.5f, m_invViewMat.m[13] - h * 0.5f, w, h, angle};
}

void CCamera::ApplyMatrices()
{
    const SCameraArea a = GetViewArea();
    g_ViewAreaX = a.x;
    g_ViewAreaY = a.y;
    g_ViewAreaW = a.w;
    g_ViewAreaH = a.h;
    g_ViewAreaA = a.angle;
    SetViewExtents(a.x, a.y, a.w, a.h, a.angle);

    Graphics::SetMatrix(eMatrix_View, m_viewMat.m);
    kzMatrix projection = m_projMat;
    // Drawing to the window flips y; a surface keeps the room's orientation.
    if (g_RenderTargetActive != -1)
        for (int row = 0; row < 4; ++row)
            projection.m[4 * row + 1] = -projection.m[4 * row + 1];
    Graphics::SetMatrix(eMatrix_Projection, projection.m);
}

void CCamera::Begin() { ExecuteScript(m_beginScript); }

void CCamera::End() { ExecuteScript(m_endScript); }

void CCamera::ExecuteScript(int script)
{
    if (script == -1)
        return;
    CInstance* self = g_fJSGarbageCollection ? reinterpret_cast<CInstance*>(g_pGlobal) : g_CM.GetScriptInstance();
    if (!self)
        return;
    const int savedObject = Current_Object;
    Current_Object = m_id;
    RValue result;
    RV_Clear(&result);
    Script_Perform(script, self, self, 0, &result, nullptr);
    FREE_RValue(&result);
    Current_Object = savedObject;
}

void CCamera::Serialize(IBuffer* b) const
{
    SavedField_Put(b, eBuffer_S32, m_id);
    for (const kzMatrix* m : {&m_projMat, &m_viewMat, &m_viewProjMat, &m_invProjMat, &m_invViewMat, &m_invViewProjMat})
        PutMatrix(b, *m);
    for (float f : {m_viewX, m_viewY, m_viewWidth, m_viewHeight, m_speedX, m_speedY, m_borderX, m_borderY, m_viewAngle})
        SavedField_Put(b, eBuffer_F32, f);
    for (int i : {m_targetInstance, m_beginScript, m_endScript, m_updateScript, m_is2D ? 1 : 0, m_viewDirty ? 1 : 0})
        SavedField_Put(b, eBuffer_S32, i);
}

bool CCamera::DeSerialize(IBuffer* b)
{
    SSavedFieldReader r{b};
    m_id = r.Int();
    for (kzMatrix* m : {&m_projMat, &m_viewMat, &m_viewProjMat, &m_invProjMat, &m_invViewMat, &m_invViewProjMat})
        ReadMatrix(r, *m);
    for (float* f : {&m_viewX, &m_viewY, &m_viewWidth, &m_viewHeight, &m_speedX, &m_speedY, &m_borderX, &m_borderY,
                     &m_viewAngle})
        *f = r.Float();
    for (int* i : {&m_targetInstance, &m_beginScript, &m_endScript, &m_updateScript})
        *i = r.Int();
    m_is2D = r.Bool();
    m_viewDirty = r.Bool();
    return r.ok;
}
