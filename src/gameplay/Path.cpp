// CPath: the control points of a path, the polyline computed from them (straight, or smoothed
// by subdividing one quadratic curve per corner), its length and travel time, positions along
// it, the transforms of the control points and drawing. All arithmetic is single precision.

#include "gameplay/Path.h"

#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
// Spare entries a growing control or computed point array takes beyond what it needs.
constexpr int CONTROL_SPARE = 5;
constexpr int INTERNAL_SPARE = 10;
// A half curve whose control leg is this long (squared) or shorter is not divided further.
constexpr float MIN_LEG_SQUARED = 16.0f;
// Primitive kind of a line strip; the user primitive keeps at most this many vertices.
constexpr int PRIM_LINE_STRIP = 3;
constexpr int PRIM_MAX_VERTICES = 1001;

const SPathPoint kNoPoint = {0.0f, 0.0f, 1.0f};

template <class T> bool Grow(T*& array, int& capacity, int n, int spare)
{
    if (n <= capacity)
        return true;
    const int wanted = n + spare;
    if (!MemoryManager::SetLength((void**)&array, sizeof(T) * (size_t)wanted, __FILE__, __LINE__))
        return false;
    capacity = wanted;
    return true;
}

} // namespace

CPath::~CPath()
{
    MemoryManager::Free(m_points);
    MemoryManager::Free(m_internal);
}

// ---- Settings and points ----

void CPath::SetKind(int kind)
{
    m_kind = kind == 1 ? 1 : 0;
    ComputeInternal();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    ComputeInternal();
}

void CPath::SetPrecision(int precision)
{
    m_precision = std::clamp(precision, 0, MAX_PRECISION);
    ComputeInternal();
}

const SPathPoint& CPath::GetPoint(int i) const { return i >= 0 && i < m_count ? m_points[i] : kNoPoint; }

bool CPath::ReserveControl(int n) { return n <= MAX_POINTS && Grow(m_points, m_capacity, n, CONTROL_SPARE); }

int CPath::AddPoint(float x, float y, float speed)
{
    const int index = m_count;
    InsertPoint(index, x, y, speed);
    return m_count > index ? index : -1;
}

void CPath::InsertPoint(int i, float x, float y, float speed)
{
    if (i < 0 || i > m_count || !ReserveControl(m_count + 1))
        return;
    memmove(&m_points[i + 1], &m_points[i], sizeof(SPathPoint) * (size_t)(m_count - i));
    m_points[i] = SPathPoint{x, y, speed};
    ++m_count;
    ComputeInternal();
}

void CPath::ChangePoint(int i, float x, float y, float speed)
{
    if (i < 0 || i >= m_count)
        return;
    m_points[i] = SPathPoint{x, y, speed};
    ComputeInternal();
}

void CPath::DeletePoint(int i)
{
    if (i < 0 || i >= m_count)
        return;
    memmove(&m_points[i], &m_points[i + 1], sizeof(SPathPoint) * (size_t)(m_count - i - 1));
    --m_count;
    ComputeInternal();
}

void CPath::SetPoints(const SPathPoint* points, int count)
{
    m_count = 0;
    if (count > 0 && ReserveControl(count)) {
        memcpy(m_points, points, sizeof(SPathPoint) * (size_t)count);
        m_count = count;
    }
    ComputeInternal();
}

void CPath::Clear()
{
    MemoryManager::Free(m_points);
    MemoryManager::Free(m_internal);
    m_points = nullptr;
    m_internal = nullptr;
    m_capacity = m_internalCapacity = 0;
    m_count = 0;
    ComputeInternal();
}

void CPath::Assign(const CPath* src)
{
    m_kind = src->m_kind;
    m_closed = src->m_closed;
    m_precision = src->m_precision;
    MemoryManager::Free(m_points);
    m_points = nullptr;
    m_capacity = m_count = 0;
    SetPoints(src->m_points, src->m_count);
}

bool CPath::Append(const CPath* other)
{
    if (!other || other->m_count == 0)
        return true;
    // Read the other's count first: appending a path to itself copies its old points once.
    const int added = other->m_count;
    if (!ReserveControl(m_count + added))
        return false;
    memcpy(&m_points[m_count], other->m_points, sizeof(SPathPoint) * (size_t)added);
    m_count += added;
    ComputeInternal();
    return true;
}

// ---- Transforms ----

void CPath::Reverse()
{
    if (m_count < 2)
        return;
    std::reverse(m_points, m_points + m_count);
    ComputeInternal();
}

void CPath::Shift(float dx, float dy)
{
    for (int i = 0; i < m_count; ++i) {
        m_points[i].x += dx;
        m_points[i].y += dy;
    }
    ComputeInternal();
}

void CPath::Center(float& cx, float& cy) const
{
    if (m_count == 0) {
        cx = cy = 0.0f;
        return;
    }
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    for (int i = 0; i < m_count; ++i) {
        minX = std::min(minX, m_points[i].x);
        maxX = std::max(maxX, m_points[i].x);
        minY = std::min(minY, m_points[i].y);
        maxY = std::max(maxY, m_points[i].y);
    }
    cx = (minX + maxX) * 0.5f;
    cy = (minY + maxY) * 0.5f;
}

template <class F> void CPath::AboutCentre(F change)
{
    float cx, cy;
    Center(cx, cy);
    Shift(-cx, -cy);
    for (int i = 0; i < m_count; ++i)
        change(m_points[i]);
    Shift(cx, cy);
}

void CPath::Mirror()
{
    AboutCentre([](SPathPoint& p) { p.x = -p.x; });
}

void CPath::Flip()
{
    AboutCentre([](SPathPoint& p) { p.y = -p.y; });
}

void CPath::Rotate(float degrees)
{
    const float r = degrees * DEG_TO_RAD;
    const float c = cosf(r), s = sinf(r);
    AboutCentre([c, s](SPathPoint& p) {
        const float x = p.x, y = p.y;
        p.x = c * x + s * y;
        p.y = c * y - s * x;
    });
}

void CPath::Scale(float sx, float sy)
{
    AboutCentre([sx, sy](SPathPoint& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

// ---- The computed polyline ----

void CPath::AddInternalPoint(float x, float y, float speed)
{
    // NOTE: the array doubles once it is large, so that a long smooth path is computed in
    // linear time.
    const int spare = m_internalCount > INTERNAL_SPARE ? m_internalCount : INTERNAL_SPARE;
    if (!Grow(m_internal, m_internalCapacity, m_internalCount + 1, spare))
        return;
    m_internal[m_internalCount++] = SPathInternalPoint{x, y, speed, 0.0f};
}

void CPath::ComputeInternal()
{
    m_internalCount = 0;
    if (m_kind == 1)
        ComputeCurved();
    else
        ComputeLinear();
    ComputeLength();
}

void CPath::ComputeLinear()
{
    // The whole polyline at once: a long route would otherwise be copied at every tenth point.
    Grow(m_internal, m_internalCapacity, m_count + 1, INTERNAL_SPARE);
    for (int i = 0; i < m_count; ++i)
        AddInternalPoint(m_points[i].x, m_points[i].y, m_points[i].speed);
    if (m_closed && m_count > 0)
        AddInternalPoint(m_points[0].x, m_points[0].y, m_points[0].speed);
}

void CPath::ComputeCurved()
{
    const int n = m_count;
    if (n == 0)
        return;
    if (!m_closed)
        AddInternalPoint(m_points[0].x, m_points[0].y, m_points[0].speed);
    const int pieces = m_closed ? n : n - 2;
    // A piece emits up to 2^depth - 1 points: a path of very many points is divided less finely,
    // keeping the computed points to twice MAX_POINTS.
    int depth = m_precision;
    while (depth > 0 && (int64_t)pieces * ((1 << depth) - 1) > 2 * (int64_t)MAX_POINTS)
        --depth;
    for (int i = 0; i < pieces; ++i) {
        const SPathPoint& a = m_points[i % n];
        const SPathPoint& b = m_points[(i + 1) % n];
        const SPathPoint& c = m_points[(i + 2) % n];
        HandlePiece(depth, (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.speed + b.speed) * 0.5f, b.x, b.y, b.speed,
                    (b.x + c.x) * 0.5f, (b.y + c.y) * 0.5f, (b.speed + c.speed) * 0.5f);
    }
    if (!m_closed) {
        AddInternalPoint(m_points[n - 1].x, m_points[n - 1].y, m_points[n - 1].speed);
    } else if (m_internalCount > 0) {
        // NOTE: at precision 0 the pieces emit nothing and a closed curve stays empty.
        const SPathInternalPoint first = m_internal[0];
        AddInternalPoint(first.x, first.y, first.speed);
    }
}

void CPath::HandlePiece(int depth, float x1, float y1, float s1, float x2, float y2, float s2, float x3, float y3,
                        float s3)
{
    if (depth == 0)
        return;
    const float mx = ((x1 + x2) + (x2 + x3)) * 0.25f;
    const float my = ((y1 + y2) + (y2 + y3)) * 0.25f;
    const float ms = ((s1 + s2) + (s2 + s3)) * 0.25f;
    if ((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) > MIN_LEG_SQUARED)
        HandlePiece(depth - 1, x1, y1, s1, (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, (s1 + s2) * 0.5f, mx, my, ms);
    AddInternalPoint(mx, my, ms);
    if ((x3 - x2) * (x3 - x2) + (y3 - y2) * (y3 - y2) > MIN_LEG_SQUARED)
        HandlePiece(depth - 1, mx, my, ms, (x2 + x3) * 0.5f, (y2 + y3) * 0.5f, (s2 + s3) * 0.5f, x3, y3, s3);
}

void CPath::ComputeLength()
{
    m_length = 0.0f;
    m_time = 0.0f;
    if (m_internalCount == 0)
        return;
    m_internal[0].distance = 0.0f;
    for (int i = 1; i < m_internalCount; ++i) {
        const SPathInternalPoint& a = m_internal[i - 1];
        SPathInternalPoint& b = m_internal[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float d = sqrtf(dx * dx + dy * dy);
        b.distance = a.distance + d;
        m_time += d / ((a.speed + b.speed) * 0.005f);
    }
    m_length = m_internal[m_internalCount - 1].distance;
}

// ---- Queries ----

void CPath::GetPosition(float t, float& x, float& y, float& speed) const
{
    x = 0.0f;
    y = 0.0f;
    speed = 100.0f;
    const int n = m_internalCount;
    if (n == 0)
        return;
    const SPathInternalPoint* p = m_internal;
    int k;
    if (n == 1 || m_length == 0.0f || !(t > 0.0f)) {
        k = 0;
    } else if (t >= 1.0f) {
        k = n - 1;
    } else {
        // The first segment whose end lies beyond d; distances never decrease, so a binary
        // search finds the same segment a walk from the start would.
        const float d = m_length * t;
        const SPathInternalPoint* end =
            std::upper_bound(p + 1, p + n, d, [](float v, const SPathInternalPoint& q) { return v < q.distance; });
        const int s = end == p + n ? n - 2 : (int)(end - p) - 1;
        const SPathInternalPoint& a = p[s];
        const SPathInternalPoint& b = p[s + 1];
        if (b.distance == a.distance) {
            k = s;
        } else {
            const float f = 1.0f / (b.distance - a.distance);
            const float along = d - a.distance;
            x = a.x + (b.x - a.x) * along * f;
            y = a.y + (b.y - a.y) * along * f;
            speed = a.speed + (b.speed - a.speed) * along * f;
            return;
        }
    }
    x = p[k].x;
    y = p[k].y;
    speed = p[k].speed;
}

float CPath::XPosition(float t) const
{
    float x, y, speed;
    GetPosition(t, x, y, speed);
    return x;
}

float CPath::YPosition(float t) const
{
    float x, y, speed;
    GetPosition(t, x, y, speed);
    return y;
}

float CPath::Speed(float t) const
{
    float x, y, speed;
    GetPosition(t, x, y, speed);
    return speed;
}

void CPath::Draw(float x, float y, bool absolute) const
{
    // One vertex every 4 pixels, rounded half to even as lrint does: a path of length 2 draws
    // nothing.
    const float n = nearbyintf(m_length * 0.25f);
    if (!(n > 0.0f))
        return;
    float sx, sy, speed;
    GetPosition(0.0f, sx, sy, speed);
    const float ox = absolute ? x : x - sx;
    const float oy = absolute ? y : y - sy;
    GR_Draw_Primitive_Begin(PRIM_LINE_STRIP, -1);
    // NOTE: the primitive drops every vertex past its limit (a long path is cut there), so
    // none is computed beyond it.
    const int last = n < (float)PRIM_MAX_VERTICES ? (int)n : PRIM_MAX_VERTICES - 1;
    for (int i = 0; i <= last; ++i) {
        float px, py;
        GetPosition((float)i / n, px, py, speed);
        GR_Draw_Vertex(px + ox, py + oy);
    }
    GR_Draw_Primitive_End();
}

// ---- Loading ----

bool CPath::LoadFromChunk(const uint8_t* record)
{
    m_kind = WAD_Int(record + 4);
    m_closed = WAD_Int(record + 8) != 0;
    m_precision = std::clamp(WAD_Int(record + 12), 0, MAX_PRECISION);
    const int count = std::max(WAD_Int(record + 16), 0);
    m_count = 0;
    if (!ReserveControl(count))
        return false;
    const uint8_t* p = record + 20;
    for (int i = 0; i < count; ++i, p += 12)
        m_points[i] = SPathPoint{WAD_Float(p), WAD_Float(p + 4), WAD_Float(p + 8)};
    m_count = count;
    ComputeInternal();
    return true;
}
