// kzMatrix: 4x4 single-precision matrix, row-major, row vectors (p' = p x M, translation in
// the fourth row), with left-handed view and projection builders. kzVector3: three floats.
#pragma once

struct kzVector3 {
    float x;
    float y;
    float z;
};

struct kzMatrix {
    float m[16]; // m[4 * row + column]

    // Rotation about the x axis by angle degrees.
    static void SetXRotation(kzMatrix& out, float angle);
    // Rotation about the y axis by angle degrees.
    static void SetYRotation(kzMatrix& out, float angle);
    // Rotation about the z axis by angle degrees.
    static void SetZRotation(kzMatrix& out, float angle);
    // Rotation by angle degrees about axis; the axis is normalised in place.
    static void CreateRotationAxis(kzMatrix& out, kzVector3& axis, float angle);
    // out = a x b (out may be a or b).
    static void Multiply(kzMatrix& out, const kzMatrix& a, const kzMatrix& b);
    // out = the transpose of in (out may be in).
    static void Transpose(kzMatrix& out, const kzMatrix& in);
    // Left-handed view matrix looking from eye at target.
    static void LookAtLH(kzMatrix& out, const kzVector3& eye, const kzVector3& target,
                         const kzVector3& up);
    // Left-handed perspective from a vertical field of view in radians; identity on bad input.
    static void PerspectiveFovLH(kzMatrix& out, float fovY, float aspect, float zn, float zf);
    // Left-handed perspective from the view size at the near plane; identity on bad input.
    static void PerspectiveLH(kzMatrix& out, float w, float h, float zn, float zf);
    // Left-handed orthographic projection; identity on bad input.
    static void OrthoLH(kzMatrix& out, float w, float h, float zn, float zf);

    // Inverts in place; false (matrix untouched) when the determinant is 0 or not a number.
    bool Invert();
    // The same computed in double precision: the nearest floats to the true inverse (what
    // cameras keep, so that converting whole-pixel points through them stays exact).
    bool InvertPrecise();
};
