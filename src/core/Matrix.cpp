// The engine's 4x4 matrix builders for transforms, cameras, views and 3D drawing. They follow
// the row-vector, left-handed convention, so a point is transformed as p x M and the
// translation sits in the fourth row. Everything is computed in single precision.
#include "core/Matrix.h"

#include <cmath>
#include <cstring>

namespace {

const float kDegToRad = 0.017453292f;

void SetZero(kzMatrix& out)
{
    memset(out.m, 0, sizeof(out.m));
}

void SetIdentity(kzMatrix& out)
{
    SetZero(out);
    out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0f;
}

// Nonzero, and false for a non-number.
bool IsNonZero(float v)
{
    return v < 0.0f || v > 0.0f;
}

// The projections refuse a zero size or an empty depth range (comparisons with NaN fail).
bool ProjectionArgsValid(float a, float b, float zn, float zf)
{
    return IsNonZero(a) && IsNonZero(b) && (zn < zf || zn > zf);
}

kzVector3 Normalise(const kzVector3& v)
{
    const float inv = 1.0f / sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * inv, v.y * inv, v.z * inv};
}

kzVector3 Cross(const kzVector3& a, const kzVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const kzVector3& a, const kzVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A rotation by angle degrees that turns axis a towards axis b (the third axis stays):
// [a][a] = [b][b] = cos, [a][b] = -sin, [b][a] = sin.
void SetPlaneRotation(kzMatrix& out, float angle, int a, int b)
{
    const float r = angle * kDegToRad, c = cosf(r), s = sinf(r);
    SetIdentity(out);
    out.m[4 * a + a] = c;
    out.m[4 * a + b] = -s;
    out.m[4 * b + a] = s;
    out.m[4 * b + b] = c;
}

// The left-handed perspective with the given x and y scales.
void SetPerspective(kzMatrix& out, float xScale, float yScale, float zn, float zf)
{
    SetZero(out);
    out.m[0] = xScale;
    out.m[5] = yScale;
    out.m[10] = zf / (zf - zn);
    out.m[11] = 1.0f;
    out.m[14] = -zn * zf / (zf - zn);
}

} // namespace

void kzMatrix::SetXRotation(kzMatrix& out, float angle) { SetPlaneRotation(out, angle, 1, 2); }

void kzMatrix::SetYRotation(kzMatrix& out, float angle) { SetPlaneRotation(out, angle, 2, 0); }

void kzMatrix::SetZRotation(kzMatrix& out, float angle) { SetPlaneRotation(out, angle, 0, 1); }

void kzMatrix::CreateRotationAxis(kzMatrix& out, kzVector3& axis, float angle)
{
    axis = Normalise(axis);
    const float x = axis.x, y = axis.y, z = axis.z;
    const float r = angle * kDegToRad, c = cosf(r), s = sinf(r), t = 1.0f - c;
    SetZero(out);
    out.m[0] = c + t * x * x;
    out.m[1] = t * x * y + s * z;
    out.m[2] = t * x * z - s * y;
    out.m[4] = t * x * y - s * z;
    out.m[5] = c + t * y * y;
    out.m[6] = t * y * z + s * x;
    out.m[8] = t * x * z + s * y;
    out.m[9] = t * y * z - s * x;
    out.m[10] = c + t * z * z;
    out.m[15] = 1.0f;
}

void kzMatrix::Multiply(kzMatrix& out, const kzMatrix& a, const kzMatrix& b)
{
    kzMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[4 * i + k] * b.m[4 * k + j];
            }
            r.m[4 * i + j] = sum;
        }
    }
    out = r;
}

void kzMatrix::Transpose(kzMatrix& out, const kzMatrix& in)
{
    kzMatrix r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.m[4 * row + col] = in.m[4 * col + row];
        }
    }
    out = r;
}

void kzMatrix::LookAtLH(kzMatrix& out, const kzVector3& eye, const kzVector3& target,
                        const kzVector3& up)
{
    const kzVector3 zaxis = Normalise({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const kzVector3 upN = Normalise(up);
    const kzVector3 xaxis = Normalise(Cross(upN, zaxis));
    const kzVector3 yaxis = Normalise(Cross(zaxis, xaxis));
    out.m[0] = xaxis.x;
    out.m[4] = xaxis.y;
    out.m[8] = xaxis.z;
    out.m[1] = yaxis.x;
    out.m[5] = yaxis.y;
    out.m[9] = yaxis.z;
    out.m[2] = zaxis.x;
    out.m[6] = zaxis.y;
    out.m[10] = zaxis.z;
    out.m[3] = out.m[7] = out.m[11] = 0.0f;
    out.m[12] = -Dot(xaxis, eye);
    out.m[13] = -Dot(yaxis, eye);
    out.m[14] = -Dot(zaxis, eye);
    out.m[15] = 1.0f;
}

void kzMatrix::PerspectiveFovLH(kzMatrix& out, float fovY, float aspect, float zn, float zf)
{
    if (!ProjectionArgsValid(fovY, aspect, zn, zf)) {
        SetIdentity(out);
        return;
    }
    const float ys = 1.0f / tanf(fovY / 2.0f);
    SetPerspective(out, ys / aspect, ys, zn, zf);
}

void kzMatrix::PerspectiveLH(kzMatrix& out, float w, float h, float zn, float zf)
{
    if (!ProjectionArgsValid(w, h, zn, zf)) {
        SetIdentity(out);
        return;
    }
    SetPerspective(out, 2.0f * zn / w, 2.0f * zn / h, zn, zf);
}

void kzMatrix::OrthoLH(kzMatrix& out, float w, float h, float zn, float zf)
{
    if (!ProjectionArgsValid(w, h, zn, zf)) {
        SetIdentity(out);
        return;
    }
    SetZero(out);
    out.m[0] = 2.0f / w;
    out.m[5] = 2.0f / h;
    out.m[10] = 1.0f / (zf - zn);
    out.m[14] = zn / (zn - zf);
    out.m[15] = 1.0f;
}

namespace {

// The inverse by cofactors with the arithmetic done in T; false (m untouched) when the
// determinant is 0 or not a number.
template <class T>
bool InvertIn(float* m)
{
    T a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    // 2x2 minors of the top two rows and of the bottom two rows.
    const T s0 = a[0] * a[5] - a[4] * a[1];
    const T s1 = a[0] * a[6] - a[4] * a[2];
    const T s2 = a[0] * a[7] - a[4] * a[3];
    const T s3 = a[1] * a[6] - a[5] * a[2];
    const T s4 = a[1] * a[7] - a[5] * a[3];
    const T s5 = a[2] * a[7] - a[6] * a[3];
    const T c5 = a[10] * a[15] - a[14] * a[11];
    const T c4 = a[9] * a[15] - a[13] * a[11];
    const T c3 = a[9] * a[14] - a[13] * a[10];
    const T c2 = a[8] * a[15] - a[12] * a[11];
    const T c1 = a[8] * a[14] - a[12] * a[10];
    const T c0 = a[8] * a[13] - a[12] * a[9];

    const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (!(det < 0 || det > 0)) {
        return false;
    }
    const T inv = 1 / det;
    T r[16];
    r[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
    r[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
    r[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
    r[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
    r[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
    r[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
    r[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
    r[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
    r[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
    r[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
    r[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
    r[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
    r[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
    r[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
    r[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
    r[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
    for (int i = 0; i < 16; ++i)
        m[i] = (float)r[i];
    return true;
}

} // namespace

bool kzMatrix::Invert() { return InvertIn<float>(m); }

bool kzMatrix::InvertPrecise() { return InvertIn<double>(m); }
