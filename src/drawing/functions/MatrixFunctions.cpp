// The matrix script functions: the older projection setters, reading and setting the view,
// projection and world matrices, building matrices as 16-element arrays, multiplying them and
// transforming points, culling spheres against the frustum of the last frustum_build, and the
// scripts' own stack of matrices. A script matrix is a one-row array of 16 numbers, row by row
// (points are row vectors, the translation in elements 12 to 14). Refusals of the matrix family
// are fatal and leave every matrix, the stack and the frustum as they were.
#include "drawing/functions/Functions3D.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Matrix.h"
#include "render/Draw3D.h"
#include "drawing/functions/ArrayResult.h"
#include "render/Display.h"
#include "render/VertexBatcher.h"

#include <cmath>

// Slots 0 to g_matstacktop are live, and the top slot holds the product of the matrices pushed so
// far. Slot 0 is the base and is never popped. Slots above the top may hold stale values, which
// does no harm because a push writes its slot before raising the top.
kzMatrix g_matstack[kScriptMatrixStackSize];
// Index of the top entry, not a count: 0 means only the base is left. It stays between 0 and
// kScriptMatrixStackSize - 1.
int g_matstacktop = 0;
// Six planes as a, b, c, d. A point lies inside a plane when a*x + b*y + c*z + d >= 0.
// BuildFrustum overwrites all of them, and Frustum_TestSphere reads them.
float g_Frustrum[6][4] = {{-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0},
                          {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}, {-99999, -99999, -99999, 0}};

namespace {

using Args = RValue*;

// Pi / 180. Scripts give angles in degrees, while std::sin, std::cos and PerspectiveFovLH are fed
// radians.
const float kDegToRad = 0.017453292f;

kzMatrix Identity()
{
    // The empty braces zero all 16 elements, so only the diagonal (4 * i + i) needs setting.
    kzMatrix m = {};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// The first row of an array value; null for anything else or an array without rows.
const DynamicArrayOfRValue* FirstRow(const RValue& v)
{
    if (RV_Kind(&v) != KIND_ARRAY || !v.pRefArray || v.pRefArray->m_rowCount <= 0)
        return nullptr;
    // Points into the script's array without copying, so it must not be kept after the call.
    return &v.pRefArray->m_pRows[0];
}

// The matrix in an array whose first row holds at least (exact: exactly) 16 values; false
// otherwise.
bool MatrixOf(const RValue& v, kzMatrix& out, bool exact = true)
{
    const DynamicArrayOfRValue* row = FirstRow(v);
    // Checked before any copying, so out is untouched when the answer is false.
    if (!row || row->length < 16 || (exact && row->length != 16))
        return false;
    for (int i = 0; i < 16; ++i)
        out.m[i] = (float)REAL_RValue(&row->items[i]);
    return true;
}

void MatrixResult(RValue& result, const kzMatrix& m)
{
    double values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = m.m[i];
    CreateArrayOf(result, values, 16);
}

// Callers still return right after this, so a refused call changes nothing even if the error
// report comes back.
void Fatal(const char* message) { Error_Show_Action(message, true); }

// ---- Projection setters ----

void F_D3DSetProjection(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<9> f(args);
    GR_3D_Projection_LookAt(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7], f.v[8]);
}

void F_D3DSetProjectionExt(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<13> f(args);
    GR_3D_Projection_LookAt_Ext(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7], f.v[8], f.v[9],
                                f.v[10], f.v[11], f.v[12]);
}

void F_D3DSetProjectionOrtho(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<5> f(args);
    GR_3D_Projection_Ortho(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4]);
}

void F_D3DSetProjectionPerspective(RValue&, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<5> f(args);
    GR_3D_Projection_Perspective(f.v[0], f.v[1], f.v[2], f.v[3], f.v[4]);
}

// ---- The renderer's matrices ----

// Matrix type argument 0 (0 view, 1 projection, 2 world); -1 after the report.
int MatrixTypeArg(const RValue* args)
{
    const int32_t type = KZGetInt32(args, 0);
    if (type < 0 || type > 2) {
        Fatal("Illegal matrix type");
        return -1;
    }
    return type;
}

void F_D3DGetMatrix(RValue& result, CInstance*, CInstance*, int, Args args)
{
    // The cast to eMatrix below relies on the enum using the same numbers as the script argument.
    const int type = MatrixTypeArg(args);
    if (type < 0)
        return;
    kzMatrix m;
    Graphics::GetMatrix((eMatrix)type, m.m);
    MatrixResult(result, m);
}

void F_D3DSetMatrix(RValue&, CInstance*, CInstance*, int, Args args)
{
    const int type = MatrixTypeArg(args);
    if (type < 0)
        return;
    kzMatrix m;
    // The matrix is validated before the dirty flag or the renderer is touched, so a refusal
    // leaves both alone.
    if (!MatrixOf(args[1], m)) {
        Fatal("Illegal matrix");
        return;
    }
    // View culling reads the transformed room extents.
    if (type == eMatrix_World)
        g_transRoomExtentsDirty = true;
    Graphics::SetMatrix((eMatrix)type, m.m);
}

// ---- Builders ----

void F_D3DBuildMatrixIdentity(RValue& result, CInstance*, CInstance*, int, Args) { MatrixResult(result, Identity()); }

// Arguments are the position, the x, y and z angles, then the x, y and z scales. For row vectors
// the product written out below rotates about y, then x, then z, then scales, then translates.
// Example: position (10, 20, 0), angles (0, 0, 90) and scales (2, 3, 1) give m[1] = -3 and m[4] =
// 2, so point (1, 0, 0) lands at (10, 17, 0).
void F_D3DBuildMatrix(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    if (argc != 9) {
        Fatal("Illegal argument count or type");
        return;
    }
    const SFloatArgs<9> f(args);
    const float xr = f.v[3] * kDegToRad, yr = f.v[4] * kDegToRad, zr = f.v[5] * kDegToRad;
    const float sx = f.v[6], sy = f.v[7], sz = f.v[8];
    // Sines take the negated angle, which sets the direction of turn. Cosines need no sign, as
    // cos(-a) equals cos(a).
    const float Sa = std::sin(-xr), Ca = std::cos(xr), Sb = std::sin(-yr), Cb = std::cos(yr);
    const float Sc = std::sin(-zr), Cc = std::cos(zr);
    kzMatrix m = {};
    // Each scale multiplies a whole column (sx in 0, 4 and 8), so it stretches along the axes
    // after the rotation, not along the object's own axes.
    m.m[0] = sx * (Cc * Cb - Sc * Sa * Sb);
    m.m[1] = sy * (Cc * Sa * Sb + Sc * Cb);
    m.m[2] = -sz * Ca * Sb;
    m.m[4] = -sx * Ca * Sc;
    m.m[5] = sy * Ca * Cc;
    m.m[6] = sz * Sa;
    m.m[8] = sx * (Sc * Sa * Cb + Cc * Sb);
    m.m[9] = sy * (Sc * Sb - Cc * Sa * Cb);
    m.m[10] = sz * Ca * Cb;
    // The translation is stored unscaled. Elements 3, 7 and 11 stay zero from the initialiser, so
    // w remains 1 for transformed points.
    m.m[12] = f.v[0];
    m.m[13] = f.v[1];
    m.m[14] = f.v[2];
    m.m[15] = 1.0f;
    MatrixResult(result, m);
}

void F_D3DBuildMatrixLookat(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<9> f(args);
    kzMatrix m;
    kzMatrix::LookAtLH(m, {f.v[0], f.v[1], f.v[2]}, {f.v[3], f.v[4], f.v[5]}, {f.v[6], f.v[7], f.v[8]});
    MatrixResult(result, m);
}

void F_D3DBuildMatrixProjOrtho(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<4> f(args);
    kzMatrix m;
    kzMatrix::OrthoLH(m, f.v[0], f.v[1], f.v[2], f.v[3]);
    MatrixResult(result, m);
}

// NaN compares unequal to everything, zero included, so it needs its own test. Negative zero is
// caught by the comparison, and other negative values pass.
bool ZeroOrNaN(float v) { return v == 0.0f || std::isnan(v); }

void F_D3DBuildMatrixProjPersp(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<4> f(args);
    if (ZeroOrNaN(f.v[0]) || ZeroOrNaN(f.v[1])) {
        Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    kzMatrix m;
    kzMatrix::PerspectiveLH(m, f.v[0], f.v[1], f.v[2], f.v[3]);
    MatrixResult(result, m);
}

void F_D3DBuildMatrixProjPerspFov(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<4> f(args);
    if (ZeroOrNaN(f.v[0]) || ZeroOrNaN(f.v[1])) {
        Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    kzMatrix m;
    // Only the first value is an angle and gets converted, for example 60 degrees to about 1.047.
    // The aspect and the last two values go through as given.
    kzMatrix::PerspectiveFovLH(m, f.v[0] * kDegToRad, f.v[1], f.v[2], f.v[3]);
    MatrixResult(result, m);
}

// ---- Arithmetic ----

void F_D3DMatrixMultiply(RValue& result, CInstance*, CInstance*, int argc, Args args)
{
    if (argc != 2) {
        Fatal("Illegal argument count");
        return;
    }
    // Tested apart from MatrixOf so that a non-array and an array of the wrong length get
    // different messages.
    if (RV_Kind(&args[0]) != KIND_ARRAY || RV_Kind(&args[1]) != KIND_ARRAY) {
        Fatal("Illegal argument type");
        return;
    }
    kzMatrix a, b;
    if (!MatrixOf(args[0], a) || !MatrixOf(args[1], b)) {
        Fatal("Illegal matrix");
        return;
    }
    // With row vectors the first argument's transform applies first, then the second's. The output
    // is also the left operand, so Multiply has to allow that overlap.
    kzMatrix::Multiply(a, a, b);
    MatrixResult(result, a);
}

void F_D3DMatrixTransformVertex(RValue& result, CInstance*, CInstance*, int, Args args)
{
    if (RV_Kind(&args[0]) != KIND_ARRAY) {
        Fatal("Illegal argument type");
        return;
    }
    // NOTE: the first 16 values are read, so a shorter row is refused rather than read past.
    kzMatrix m;
    if (!MatrixOf(args[0], m, false)) {
        Fatal("Illegal matrix");
        return;
    }
    const float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2), z = KZGetFloat(args, 3);
    const float* e = m.m;
    // The point is taken with w = 1, and the resulting w is neither computed nor divided by, so a
    // projection matrix gives undivided coordinates here. With an identity matrix whose
    // translation is (5, 6, 7), point (1, 2, 3) becomes (6, 8, 10).
    CreateArray(result, 3, (double)(e[0] * x + e[4] * y + e[8] * z + e[12]),
                (double)(e[1] * x + e[5] * y + e[9] * z + e[13]), (double)(e[2] * x + e[6] * y + e[10] * z + e[14]));
}

// ---- Frustum ----

void F_D3DBuildFrustum(RValue& result, CInstance*, CInstance*, int, Args)
{
    // Takes a snapshot: later changes to the view or projection do not reach the sphere tests
    // until frustum_build runs again.
    kzMatrix view, projection;
    Graphics::GetMatrix(eMatrix_View, view.m);
    Graphics::GetMatrix(eMatrix_Projection, projection.m);
    // View goes on the left so that points pass through it before the projection. The world matrix
    // is left out, so spheres are tested in the space the view matrix takes as input.
    kzMatrix::Multiply(view, view, projection);
    BuildFrustum(view);
    Result_SetReal(result, 0);
}

void F_D3DFrustumTestSphere(RValue& result, CInstance*, CInstance*, int, Args args)
{
    const SFloatArgs<4> f(args);
    Result_SetReal(result, Frustum_TestSphere(f.v[0], f.v[1], f.v[2], f.v[3]));
}

// ---- The scripts' matrix stack ----

void F_D3DMatrixStackPush(RValue&, CInstance*, CInstance*, int argc, Args args)
{
    // The new entry goes to g_matstacktop + 1, which must stay below the array size. This comes
    // before the argument checks, so a full stack is reported whatever was passed.
    if (g_matstacktop >= kScriptMatrixStackSize - 1) {
        Fatal("matrix_stack_push() - stack is full");
        return;
    }
    // Without an argument the top is duplicated, which lets a script save the current matrix and
    // return to it with a pop.
    if (argc == 0) {
        g_matstack[g_matstacktop + 1] = g_matstack[g_matstacktop];
        ++g_matstacktop;
        return;
    }
    if (RV_Kind(&args[0]) != KIND_ARRAY) {
        Error_Show_Action("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    kzMatrix m;
    if (!MatrixOf(args[0], m)) {
        Fatal("matrix_stack_multiply() - matrix not valid");
        return;
    }
    // M first: the pushed transform applies before those already on the stack.
    kzMatrix::Multiply(g_matstack[g_matstacktop + 1], m, g_matstack[g_matstacktop]);
    ++g_matstacktop;
}

void F_D3DMatrixStackPop(RValue&, CInstance*, CInstance*, int, Args)
{
    // Popping at the base does not underflow; it resets the base to identity, discarding a matrix
    // put there by matrix_stack_set.
    if (g_matstacktop > 0)
        --g_matstacktop;
    else
        g_matstack[0] = Identity();
}

void F_D3DMatrixStackSet(RValue&, CInstance*, CInstance*, int argc, Args args)
{
    if (argc != 1 || RV_Kind(&args[0]) != KIND_ARRAY) {
        Error_Show_Action("matrix_stack_set() - expects matrix", false);
        return;
    }
    kzMatrix m;
    if (!MatrixOf(args[0], m)) {
        Fatal("matrix_stack_set() - Illegal matrix");
        return;
    }
    // Replaces the top outright, without multiplying by the entry below as a push does.
    g_matstack[g_matstacktop] = m;
}

void F_D3DMatrixStackClear(RValue&, CInstance*, CInstance*, int, Args) { MatrixStack_Reset(); }

void F_D3DMatrixStackTop(RValue& result, CInstance*, CInstance*, int, Args)
{
    MatrixResult(result, g_matstack[g_matstacktop]);
}

void F_D3DMatrixStackIsEmpty(RValue& result, CInstance*, CInstance*, int, Args)
{
    // Empty means that only the base slot is left, even if matrix_stack_set gave it something
    // other than identity.
    Result_SetReal(result, g_matstacktop == 0 ? 1 : 0);
}

} // namespace

// Derives the planes from the combined view and projection matrix. For a row vector, clip
// coordinate j is the point's dot product with column j, so each clip limit such as -w <= x
// becomes a plane: column 3 plus column 0.
void BuildFrustum(const kzMatrix& c)
{
    const float* m = c.m;
    // Column j of C: m[j], m[4 + j], m[8 + j], m[12 + j].
    auto column = [m](int j, int k) { return m[4 * k + j]; };
    // In order: w + x, w - x, w - y, w + y, z and w - z, each at least zero inside. Sign 0 marks
    // the near limit, which is z >= 0 rather than z >= -w, so column 3 is not added.
    const struct {
        int sign, j;
    } planes[6] = {{1, 0}, {-1, 0}, {-1, 1}, {1, 1}, {0, 2}, {-1, 2}};
    for (int p = 0; p < 6; ++p) {
        float* plane = g_Frustrum[p];
        for (int k = 0; k < 4; ++k) {
            const float own = column(planes[p].j, k);
            plane[k] = planes[p].sign == 0 ? own : column(3, k) + (float)planes[p].sign * own;
        }
        // Scaling to a unit normal turns the plane value into a true distance, comparable with a
        // radius. The fourth element must be scaled too: (0, 0, 2, -4) becomes (0, 0, 1, -2), and
        // z = 5 is then 3 units inside.
        const float r = GR_3D_RecipSqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        for (int k = 0; k < 4; ++k)
            plane[k] *= r;
    }
}

// Answers 0 as soon as the sphere lies wholly behind one plane. Against plane (0, 0, 1, -2), a
// sphere at z = 0 fails with radius 1 and passes with radius 2, so touching counts as inside. A
// sphere near a corner can pass every plane and still miss the frustum.
int Frustum_TestSphere(float x, float y, float z, float radius)
{
    for (const float* p : g_Frustrum) {
        // Written so that a NaN distance also counts as outside.
        if (!(p[0] * x + p[1] * y + p[2] * z + p[3] + radius >= 0.0f))
            return 0;
    }
    return 1;
}

// Only the base needs a value, since higher slots are written before they become the top.
void MatrixStack_Reset()
{
    g_matstacktop = 0;
    g_matstack[0] = Identity();
}

const SFunctionEntry g_D3DProjectionEntries[] = {
    {"d3d_set_projection", F_D3DSetProjection, 9, true},
    {"d3d_set_projection_ext", F_D3DSetProjectionExt, 13, true},
    {"d3d_set_projection_ortho", F_D3DSetProjectionOrtho, 5, true},
    {"d3d_set_projection_perspective", F_D3DSetProjectionPerspective, 5, true},
};
// Written by hand, so it must change together with the rows above.
const size_t g_D3DProjectionEntryCount = 4;

const SFunctionEntry g_MatrixEntries[] = {
    {"matrix_get", F_D3DGetMatrix, 1, true},
    {"matrix_set", F_D3DSetMatrix, 2, true},
    {"matrix_build_identity", F_D3DBuildMatrixIdentity, 0, true},
    {"matrix_build", F_D3DBuildMatrix, 9, true},
    {"matrix_build_lookat", F_D3DBuildMatrixLookat, 9, true},
    {"matrix_build_projection_ortho", F_D3DBuildMatrixProjOrtho, 4, true},
    {"matrix_build_projection_perspective", F_D3DBuildMatrixProjPersp, 4, true},
    {"matrix_build_projection_perspective_fov", F_D3DBuildMatrixProjPerspFov, 4, true},
    {"matrix_multiply", F_D3DMatrixMultiply, 2, true},
    {"matrix_transform_vertex", F_D3DMatrixTransformVertex, 4, true},
    {"frustum_build", F_D3DBuildFrustum, 0, true},
    {"frustum_test_sphere", F_D3DFrustumTestSphere, 4, true},
};
const size_t g_MatrixEntryCount = sizeof g_MatrixEntries / sizeof g_MatrixEntries[0];

// matrix_stack_push is listed with 0 arguments, yet its handler also takes an optional matrix and
// tells the two forms apart by argc.
const SFunctionEntry g_MatrixStackEntries[] = {
    {"matrix_stack_push", F_D3DMatrixStackPush, 0, true},
    {"matrix_stack_pop", F_D3DMatrixStackPop, 0, true},
    {"matrix_stack_set", F_D3DMatrixStackSet, 1, true},
    {"matrix_stack_clear", F_D3DMatrixStackClear, 0, true},
    {"matrix_stack_top", F_D3DMatrixStackTop, 0, true},
    {"matrix_stack_is_empty", F_D3DMatrixStackIsEmpty, 0, true},
};
const size_t g_MatrixStackEntryCount = sizeof g_MatrixStackEntries / sizeof g_MatrixStackEntries[0];
