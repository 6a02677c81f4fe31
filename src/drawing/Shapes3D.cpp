// The legacy 3D shapes: block, cylinder, cone, ellipsoid, wall and floor, each built as one or
// more primitives of the builder in the draw colour. A shape flushes the batch before and
// after itself and switches texture repeat on only in between, so its repeat never leaks into
// other drawing.
#include "render/Draw3D.h"
#include "drawing/Prim3D.h"

#include "render/RenderStateApi.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cmath>

namespace {

// Flush, repeat on for the shape's lifetime, flush, repeat as it was.
class ShapeFrame {
public:
    ShapeFrame() : m_repeat(GR_D3D_Get_Texture_Repeat())
    {
        Graphics::Flush();
        GR_D3D_Set_Texture_Repeat(true);
    }
    ~ShapeFrame()
    {
        Graphics::Flush();
        GR_D3D_Set_Texture_Repeat(m_repeat);
    }
    ShapeFrame(const ShapeFrame&) = delete;
    ShapeFrame& operator=(const ShapeFrame&) = delete;

private:
    bool m_repeat;
};

// The circle of the curved shapes: steps (3 to 128) and steps + 1 angles, the last equal to
// the first.
struct Circle {
    int steps;
    float cosines[129];
    float sines[129];

    explicit Circle(int wanted) : steps(std::clamp(wanted, 3, 128))
    {
        for (int i = 0; i <= steps; ++i) {
            const float a = (float)i * 6.2831855f / (float)steps;
            cosines[i] = std::cos(a);
            sines[i] = std::sin(a);
        }
    }
};

// The box of two corners: centre and radii.
struct Box {
    float mx, my, mz, rx, ry, rz;

    Box(float x1, float y1, float z1, float x2, float y2, float z2)
        : mx((x1 + x2) / 2), my((y1 + y2) / 2), mz((z1 + z2) / 2), rx((x2 - x1) / 2), ry((y2 - y1) / 2),
          rz((z2 - z1) / 2)
    {
    }
    float RingX(const Circle& c, int i) const { return mx + rx * c.cosines[i]; }
    float RingY(const Circle& c, int i) const { return my + ry * c.sines[i]; }
};

// The fan closing the bottom of a cylinder or cone at z1, the ring in reverse.
void BottomFan(const Box& b, const Circle& c, float z1, intptr_t texture)
{
    GR_3D_Primitive_Begin(ePrim_TriangleFan, texture);
    Prim3D_AddShapeVertex(b.mx, b.my, z1, 0, 0, -1, 0, 0);
    for (int i = c.steps; i >= 0; --i)
        Prim3D_AddShapeVertex(b.RingX(c, i), b.RingY(c, i), z1, 0, 0, -1, 0, 0);
    Prim3D_HandOver();
}

// Four vertices of a quad as a fan, all with one normal.
struct Corner {
    float x, y, z, u, v;
};

void Quad(const Corner (&corners)[4], float nx, float ny, float nz, intptr_t texture)
{
    ShapeFrame frame;
    GR_3D_Primitive_Begin(ePrim_TriangleFan, texture);
    for (const Corner& c : corners)
        Prim3D_AddShapeVertex(c.x, c.y, c.z, nx, ny, nz, c.u, c.v);
    Prim3D_HandOver();
}

// Scales (a, b) to length 1; false, unchanged, when it has no length (only an exact 0 counts).
bool Normalise2(float& a, float& b)
{
    const float squared = a * a + b * b;
    if (squared == 0.0f)
        return false;
    const float inv = GR_3D_RecipSqrt(squared);
    a *= inv;
    b *= inv;
    return true;
}

} // namespace

void GR_3D_Draw_Block(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat)
{
    const float h = hrepeat, v = vrepeat;
    // Per face: the normal, then corners a, b, c, d with their texture coordinates; the faces
    // give the triangles (a, b, c) and (c, d, a).
    const struct {
        float n[3];
        Corner c[4];
    } faces[6] = {
        {{0, 0, -1}, {{x1, y1, z1, 0, 0}, {x1, y2, z1, 0, v}, {x2, y2, z1, h, v}, {x2, y1, z1, h, 0}}},
        {{0, 0, 1}, {{x1, y1, z2, 0, 0}, {x2, y1, z2, h, 0}, {x2, y2, z2, h, v}, {x1, y2, z2, 0, v}}},
        {{0, 1, 0}, {{x1, y2, z1, 0, 0}, {x1, y2, z2, 0, v}, {x2, y2, z2, h, v}, {x2, y2, z1, h, 0}}},
        {{1, 0, 0}, {{x2, y2, z1, 0, 0}, {x2, y2, z2, 0, v}, {x2, y1, z2, h, v}, {x2, y1, z1, h, 0}}},
        {{0, -1, 0}, {{x2, y1, z1, 0, 0}, {x2, y1, z2, 0, v}, {x1, y1, z2, h, v}, {x1, y1, z1, h, 0}}},
        {{-1, 0, 0}, {{x1, y1, z1, 0, 0}, {x1, y1, z2, 0, v}, {x1, y2, z2, h, v}, {x1, y2, z1, h, 0}}},
    };
    ShapeFrame frame;
    GR_3D_Primitive_Begin(ePrim_TriangleList, texture);
    for (const auto& f : faces) {
        for (int k : {0, 1, 2, 2, 3, 0}) {
            const Corner& c = f.c[k];
            Prim3D_AddShapeVertex(c.x, c.y, c.z, f.n[0], f.n[1], f.n[2], c.u, c.v);
        }
    }
    Prim3D_HandOver();
}

void GR_3D_Draw_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                         float hrepeat, float vrepeat, bool closed, int steps)
{
    const Circle c(steps);
    const Box b(x1, y1, z1, x2, y2, z2);
    ShapeFrame frame;
    if (closed) {
        GR_3D_Primitive_Begin(ePrim_TriangleFan, texture);
        Prim3D_AddShapeVertex(b.mx, b.my, z2, 0, 0, 1, 0, vrepeat);
        for (int i = 0; i <= c.steps; ++i)
            Prim3D_AddShapeVertex(b.RingX(c, i), b.RingY(c, i), z2, 0, 0, 1, 0, vrepeat);
        Prim3D_HandOver();
    }
    GR_3D_Primitive_Begin(ePrim_TriangleStrip, texture);
    for (int i = 0; i <= c.steps; ++i) {
        const float u = (float)i * hrepeat / (float)c.steps;
        Prim3D_AddShapeVertex(b.RingX(c, i), b.RingY(c, i), z2, c.cosines[i], c.sines[i], 0, u, vrepeat);
        Prim3D_AddShapeVertex(b.RingX(c, i), b.RingY(c, i), z1, c.cosines[i], c.sines[i], 0, u, 0);
    }
    Prim3D_HandOver();
    if (closed)
        BottomFan(b, c, z1, texture);
}

void GR_3D_Draw_Cone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                     float vrepeat, bool closed, int steps)
{
    const Circle c(steps);
    const Box b(x1, y1, z1, x2, y2, z2);
    ShapeFrame frame;
    GR_3D_Primitive_Begin(ePrim_TriangleStrip, texture);
    for (int i = 0; i <= c.steps; ++i) {
        const float u = (float)i * hrepeat / (float)c.steps;
        Prim3D_AddShapeVertex(b.mx, b.my, z2, 0, 0, 1, u, vrepeat);
        Prim3D_AddShapeVertex(b.RingX(c, i), b.RingY(c, i), z1, c.cosines[i], c.sines[i], 0, u, 0);
    }
    Prim3D_HandOver();
    if (closed)
        BottomFan(b, c, z1, texture);
}

void GR_3D_Draw_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float hrepeat, float vrepeat, int steps)
{
    const Circle c(steps);
    const Box b(x1, y1, z1, x2, y2, z2);
    const int rings = (c.steps + 1) / 2;
    ShapeFrame frame;
    // Band 0 starts at the pole z2; the normals are a sphere's, not scaled by the radii.
    for (int j = 0; j < rings; ++j) {
        const float a0 = (float)j * 3.1415927f / (float)rings, a1 = (float)(j + 1) * 3.1415927f / (float)rings;
        const float s0 = std::sin(a0), c0 = std::cos(a0), s1 = std::sin(a1), c1 = std::cos(a1);
        const float v0 = (float)j * vrepeat / (float)rings, v1 = (float)(j + 1) * vrepeat / (float)rings;
        GR_3D_Primitive_Begin(ePrim_TriangleStrip, texture);
        for (int i = 0; i <= c.steps; ++i) {
            const float u = (float)i * hrepeat / (float)c.steps;
            const float ci = c.cosines[i], si = c.sines[i];
            Prim3D_AddShapeVertex(b.mx + s0 * b.rx * ci, b.my + s0 * b.ry * si, b.mz + c0 * b.rz, ci * s0, si * s0, c0,
                                  u, v0);
            Prim3D_AddShapeVertex(b.mx + s1 * b.rx * ci, b.my + s1 * b.ry * si, b.mz + c1 * b.rz, ci * s1, si * s1, c1,
                                  u, v1);
        }
        Prim3D_HandOver();
    }
}

void GR_3D_Draw_Wall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                     float vrepeat)
{
    float dx = x2 - x1, dy = y2 - y1;
    if (!Normalise2(dx, dy))
        return;
    const Corner corners[4] = {
        {x1, y1, z1, 0, 0}, {x2, y2, z1, hrepeat, 0}, {x2, y2, z2, hrepeat, vrepeat}, {x1, y1, z2, 0, vrepeat}};
    Quad(corners, dy, -dx, 0, texture);
}

void GR_3D_Draw_Floor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat)
{
    float dx = x2 - x1, dz = z2 - z1;
    if (!Normalise2(dx, dz))
        return;
    const Corner corners[4] = {
        {x1, y1, z1, 0, 0}, {x1, y2, z1, 0, vrepeat}, {x2, y2, z2, hrepeat, vrepeat}, {x2, y1, z2, hrepeat, 0}};
    Quad(corners, -dz, 0, dx, texture);
}
