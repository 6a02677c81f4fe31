/*
 * Checks the matrix builders and the algebra of kzMatrix under the row-vector convention, where a
 * point stands left of the matrix. Most results are judged by sending a point through Transform or
 * by comparing entries with a known matrix. The expected values fix the sign of the rotations, the
 * left-handed view direction and a depth range of 0 to 1.
 */
#include "core/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// p x M for the row vector p.
void Transform(const float p[4], const kzMatrix& m, float out[4])
{
    // Entries are stored row by row, so output c is the dot product of p with column c, whose
    // entries lie four apart. With p[3] = 1, entries 12 to 14 act as the translation.
    for (int c = 0; c < 4; ++c) {
        out[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + p[3] * m.m[12 + c];
    }
}

kzMatrix Identity()
{
    // The empty braces zero the 16 entries before the diagonal is set.
    kzMatrix m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

void ExpectNear(const kzMatrix& a, const kzMatrix& b, float tolerance)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
    }
}

} // namespace

TEST(Matrix, ZRotationBy90TurnsTheXAxisToMinusY)
{
    kzMatrix m;
    kzMatrix::SetZRotation(m, 90.0f);
    const float p[4] = {1, 0, 0, 1};
    float q[4];
    Transform(p, m, q);
    EXPECT_NEAR(q[0], 0.0f, 1e-6f);
    // For p = (1, 0, 0, 1) this is entry 1 of the matrix, so the builder stores minus the sine
    // there.
    EXPECT_NEAR(q[1], -1.0f, 1e-6f);
    EXPECT_NEAR(q[2], 0.0f, 1e-6f);
    EXPECT_NEAR(q[3], 1.0f, 1e-6f);
}

TEST(Matrix, AxisRotationNormalisesTheCallersAxisAndAgreesWithTheAxisBuilders)
{
    kzVector3 axis{0, 0, 2};
    kzMatrix m, z;
    // The axis is passed by reference and comes back at unit length: (0, 0, 2) becomes (0, 0, 1).
    kzMatrix::CreateRotationAxis(m, axis, 30.0f);
    EXPECT_FLOAT_EQ(axis.x, 0.0f);
    EXPECT_FLOAT_EQ(axis.y, 0.0f);
    EXPECT_FLOAT_EQ(axis.z, 1.0f);
    // About +z the axis builder uses the transposed sine terms of SetZRotation.
    kzMatrix::SetZRotation(z, -30.0f);
    ExpectNear(m, z, 1e-6f);

    kzVector3 xAxis{3, 0, 0};
    kzMatrix x;
    kzMatrix::CreateRotationAxis(m, xAxis, 40.0f);
    kzMatrix::SetXRotation(x, -40.0f);
    ExpectNear(m, x, 1e-6f);
}

TEST(Matrix, ProjectionsGiveTheIdentityForDegenerateInput)
{
    const struct {
        // The rows are a zero first size, a zero second size, equal near and far planes, and NaN
        // in either a size or the near plane.
        float a, b, zn, zf;
    } bad[] = {{0, 1, 1, 100}, {1, 0, 1, 100}, {1, 1, 5, 5}, {NAN, 1, 1, 100}, {1, 1, NAN, 100}};
    for (const auto& c : bad) {
        kzMatrix m;
        // Filling the matrix with junk first shows that the builder writes the whole identity; an
        // entry left alone would not compare equal.
        memset(&m, 0x7f, sizeof(m));
        kzMatrix::PerspectiveFovLH(m, c.a, c.b, c.zn, c.zf);
        ExpectNear(m, Identity(), 0.0f);
        memset(&m, 0x7f, sizeof(m));
        kzMatrix::PerspectiveLH(m, c.a, c.b, c.zn, c.zf);
        ExpectNear(m, Identity(), 0.0f);
        memset(&m, 0x7f, sizeof(m));
        kzMatrix::OrthoLH(m, c.a, c.b, c.zn, c.zf);
        ExpectNear(m, Identity(), 0.0f);
    }
}

TEST(Matrix, ProjectionsMapTheDepthRangeToZeroOne)
{
    kzMatrix ortho;
    // Width and height 2 give scales of 2/2 = 1, and depth 0 to 1 needs no change, so the result
    // is exactly the identity.
    kzMatrix::OrthoLH(ortho, 2, 2, 0, 1);
    ExpectNear(ortho, Identity(), 0.0f);

    kzMatrix persp;
    kzMatrix::PerspectiveFovLH(persp, 3.14159265f / 2, 2.0f, 1.0f, 101.0f);
    // Half of the 90 degree angle has cotangent 1, which is the y scale; dividing by the aspect 2
    // gives 0.5 for x.
    EXPECT_NEAR(persp.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(persp.m[5], 1.0f, 1e-6f);
    EXPECT_EQ(persp.m[11], 1.0f);
    EXPECT_EQ(persp.m[15], 0.0f);
    for (float z : {1.0f, 101.0f}) {
        const float p[4] = {0, 0, z, 1};
        float q[4];
        Transform(p, persp, q);
        // The divide by q[3], which equals z here, completes the projection. The depth scale is
        // 101/100 = 1.01 and the offset -1.01, so z = 1 gives 0 and z = 101 gives 101/101 = 1.
        EXPECT_NEAR(q[2] / q[3], z == 1.0f ? 0.0f : 1.0f, 1e-6f);
    }
    // Here the view size at the near plane is given: 2 * 1 / 4 = 0.5 and 2 * 1 / 2 = 1.
    kzMatrix::PerspectiveLH(persp, 4, 2, 1, 101);
    EXPECT_NEAR(persp.m[0], 0.5f, 1e-6f);
    EXPECT_NEAR(persp.m[5], 1.0f, 1e-6f);
}

TEST(Matrix, LookAtPutsTheTargetOnThePositiveZAxis)
{
    kzMatrix view;
    // The up vector has length 3, so the exact results below also need it normalised. Eye and
    // target are 10 apart along z.
    kzMatrix::LookAtLH(view, {1, 2, -5}, {1, 2, 5}, {0, 3, 0});
    const float target[4] = {1, 2, 5, 1};
    float q[4];
    Transform(target, view, q);
    EXPECT_NEAR(q[0], 0.0f, 1e-5f);
    EXPECT_NEAR(q[1], 0.0f, 1e-5f);
    EXPECT_NEAR(q[2], 10.0f, 1e-5f);
    const float right[4] = {2, 2, -5, 1}; // +x in the world is +x on screen, left-handed
    Transform(right, view, q);
    EXPECT_NEAR(q[0], 1.0f, 1e-5f);
}

TEST(Matrix, MultiplyTransposeAndInvert)
{
    kzMatrix rx, rz, r, rt;
    kzMatrix::SetXRotation(rx, 25.0f);
    kzMatrix::SetZRotation(rz, -70.0f);
    kzMatrix::Multiply(r, rx, rz);
    kzMatrix::Transpose(rt, r);
    kzMatrix inv = r;
    ASSERT_TRUE(inv.Invert());
    // A product of rotations is orthogonal, so its inverse must equal its transpose.
    ExpectNear(inv, rt, 1e-6f);

    // A general matrix times its inverse is the identity; aliased Multiply is allowed.
    kzMatrix g = {{2, 0, 1, 3, 1, 4, 0, 1, 0, 2, 5, 1, 7, 1, 0, 2}};
    kzMatrix gi = g;
    ASSERT_TRUE(gi.Invert());
    kzMatrix::Multiply(gi, g, gi);
    ExpectNear(gi, Identity(), 1e-5f);

    kzMatrix singular = g;
    for (int c = 0; c < 4; ++c) {
        // A row of zeros makes the determinant 0.
        singular.m[8 + c] = 0.0f;
    }
    const kzMatrix before = singular;
    EXPECT_FALSE(singular.Invert());
    // A refused Invert leaves the matrix unchanged byte for byte.
    EXPECT_EQ(memcmp(&singular, &before, sizeof(before)), 0);
}
