// The geometry script functions, in single precision. Edges count as inside everywhere except
// the triangle's edge opposite its first corner (the barycentric test wants u + v < 1), and a
// degenerate triangle contains nothing.

#include "gameplay/GeometryFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"

#include <algorithm>
#include <cmath>

namespace {

struct SPoint {
    float x, y;
};

// The first N arguments as floats.
template <int N>
void ReadFloats(RValue* args, float (&out)[N])
{
    for (int i = 0; i < N; ++i)
        out[i] = KZGetFloat(args, i);
}

bool PointInTriangle(SPoint p, SPoint a, SPoint b, SPoint c)
{
    const float ax = c.x - a.x, ay = c.y - a.y; // A: first to third corner
    const float bx = b.x - a.x, by = b.y - a.y; // B: first to second corner
    const float px = p.x - a.x, py = p.y - a.y;
    const float AA = ax * ax + ay * ay, AB = ax * bx + ay * by, BB = bx * bx + by * by;
    const float AP = ax * px + ay * py, BP = bx * px + by * py;
    const float inv = 1.0f / (AA * BB - AB * AB);
    const float u = (BB * AP - AB * BP) * inv;
    const float v = (AA * BP - AB * AP) * inv;
    return u >= 0.0f && v >= 0.0f && u + v < 1.0f;
}

float DistanceSquared(float x1, float y1, float x2, float y2)
{
    const float dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy;
}

} // namespace

void F_Point_In_Rectangle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[6];
    ReadFloats(args, a);
    const bool inside = a[2] <= a[0] && a[0] <= a[4] && a[3] <= a[1] && a[1] <= a[5];
    Result_SetReal(result, inside ? 1.0 : 0.0);
}

void F_Point_In_Triangle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[8];
    ReadFloats(args, a);
    const bool inside = PointInTriangle({a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]}, {a[6], a[7]});
    Result_SetReal(result, inside ? 1.0 : 0.0);
}

void F_Point_In_Circle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[5];
    ReadFloats(args, a);
    const bool inside = std::sqrt(DistanceSquared(a[0], a[1], a[2], a[3])) <= a[4];
    Result_SetReal(result, inside ? 1.0 : 0.0);
}

void F_Rectangle_In_Rectangle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[8];
    ReadFloats(args, a);
    const float sl = std::min(a[0], a[2]), sr = std::max(a[0], a[2]);
    const float st = std::min(a[1], a[3]), sb = std::max(a[1], a[3]);
    const float dl = std::min(a[4], a[6]), dr = std::max(a[4], a[6]);
    const float dt = std::min(a[5], a[7]), db = std::max(a[5], a[7]);
    double answer = 0.0;
    if (dl <= sl && sr <= dr && dt <= st && sb <= db)
        answer = 1.0;
    else if (sl <= dr && dl <= sr && st <= db && dt <= sb)
        answer = 2.0;
    Result_SetReal(result, answer);
}

void F_Rectangle_In_Triangle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[10];
    ReadFloats(args, a);
    const SPoint p1{a[4], a[5]}, p2{a[6], a[7]}, p3{a[8], a[9]};
    const SPoint corners[4] = {{a[0], a[1]}, {a[2], a[1]}, {a[2], a[3]}, {a[0], a[3]}};
    int inside = 0;
    for (const SPoint& c : corners)
        inside += PointInTriangle(c, p1, p2, p3) ? 1 : 0;
    // NOTE: only the corners count: a triangle inside the rectangle gives 0.
    Result_SetReal(result, inside == 4 ? 1.0 : (inside > 0 ? 2.0 : 0.0));
}

void F_Rectangle_In_Circle(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    float a[7];
    ReadFloats(args, a);
    const float sx1 = a[0], sy1 = a[1], sx2 = a[2], sy2 = a[3], cx = a[4], cy = a[5];
    const float r2 = a[6] * a[6];
    // The rectangle's point nearest to the centre (the corners are not reordered).
    const float nx = std::min(std::max(sx1, cx), sx2), ny = std::min(std::max(sy1, cy), sy2);
    if (DistanceSquared(nx, ny, cx, cy) > r2) {
        Result_SetReal(result, 0.0);
        return;
    }
    const float corners[4][2] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
    int inside = 0;
    for (const auto& c : corners)
        inside += DistanceSquared(c[0], c[1], cx, cy) <= r2 ? 1 : 0;
    // A circle that reaches the rectangle but no corner still overlaps it.
    Result_SetReal(result, inside == 4 ? 1.0 : 2.0);
}
