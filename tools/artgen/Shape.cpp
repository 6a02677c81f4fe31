// The shape grammar: a small recursive-descent parser and the signed distances and bounds of
// the parsed tree. Distances are in pixels; the renderer only asks for their sign, the inner
// strokes measure their own distances on the sampled mask.
#include "Shape.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Each grammar rule is a method that advances m_pos and returns false on failure, which the
// callers pass straight up to ParseAll. The text is held by reference and must outlive the parser.
class CParser
{
public:
    explicit CParser(const std::string& text) : m_text(text) {}

    bool ParseAll(SArtShape& out, std::string& error)
    {
        // The comma operator skips trailing white space before the test for the end. "disc(1,2,3)
        // x" parses as a disc, then fails here with "unexpected text" at position 12, as no rule
        // has set m_error.
        if (!Shape(out) || (Skip(), m_pos != m_text.size()))
        {
            error = (m_error.empty() ? std::string("unexpected text") : m_error) + " at position " +
                    std::to_string(m_pos) + " of \"" + m_text + "\"";
            return false;
        }
        return true;
    }

private:
    void Skip()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    bool Accept(char c)
    {
        // The white space stays consumed even when c does not follow, so an error position points
        // at the offending character.
        Skip();
        if (m_pos < m_text.size() && m_text[m_pos] == c)
        {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Expect(char c)
    {
        return Accept(c) || Fail(std::string("expected '") + c + "'");
    }
    bool Fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message;
        return false;
    }
    bool Number(double& out)
    {
        Skip();
        const char* start = m_text.c_str() + m_pos;
        char* end = nullptr;
        out = std::strtod(start, &end);
        // strtod also reads "inf" and "nan" and turns an overflow into infinity; the finite test
        // refuses them all. m_pos moves only on success, so the message names where the number
        // should start.
        if (end == start || !std::isfinite(out))
            return Fail("expected a number");
        m_pos += static_cast<size_t>(end - start);
        return true;
    }
    // Numbers separated by commas up to the closing parenthesis (or a ';' when allowed).
    bool Numbers(std::vector<double>& out)
    {
        do
        {
            double v = 0;
            if (!Number(v))
                return false;
            out.push_back(v);
        } while (Accept(','));
        return true;
    }
    bool Shapes(std::vector<SArtShape>& out)
    {
        do
        {
            // Parsing in place is sound because the nested call grows only the new element's own
            // parts, not this vector, so the reference to back() stays valid.
            out.emplace_back();
            if (!Shape(out.back()))
                return false;
        } while (Accept(','));
        return true;
    }

    // Parses a name, its arguments in parentheses and then its dilations. Body reads only what
    // lies between the parentheses.
    bool Shape(SArtShape& out)
    {
        Skip();
        size_t start = m_pos;
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        const std::string name = m_text.substr(start, m_pos - start);
        if (!Expect('('))
            return false;
        if (!Body(name, out) || !Expect(')'))
            return false;
        // Dilations add up, and a negative one shrinks: "disc(8,8,4)~3~-1" ends with dilate 2. The
        // sum also keeps the d that a star has already stored in dilate.
        while (Accept('~'))
        {
            double d = 0;
            if (!Number(d))
                return false;
            out.dilate += d;
        }
        return true;
    }

    bool Body(const std::string& name, SArtShape& out)
    {
        static const struct
        {
            const char* name;
            SArtShape::EKind kind;
            size_t args; // 0: a list of shapes
        } kinds[] = {{"disc", SArtShape::Disc, 3},   {"ellipse", SArtShape::Ellipse, 4},
                     {"rect", SArtShape::Rect, 4},   {"rrect", SArtShape::RRect, 5},
                     {"seg", SArtShape::Seg, 5},     {"ring", SArtShape::Ring, 4},
                     {"U", SArtShape::Union, 0},     {"I", SArtShape::Intersect, 0},
                     {"D", SArtShape::Difference, 0}};
        for (const auto& k : kinds)
        {
            if (name != k.name)
                continue;
            out.kind = k.kind;
            if (k.args == 0)
                return Shapes(out.parts) && (out.parts.size() >= 2 || Fail("expected two shapes or more"));
            return Numbers(out.p) && (out.p.size() == k.args || Fail(name + " takes " + std::to_string(k.args) + " numbers"));
        }
        if (name == "poly")
        {
            out.kind = SArtShape::Poly;
            return Numbers(out.p) && ((out.p.size() >= 6 && out.p.size() % 2 == 0) || Fail("poly takes three points or more"));
        }
        if (name == "star")
        {
            std::vector<double> a;
            if (!Numbers(a))
                return false;
            // n is checked before the cast to int: it must be whole, and the upper limit bounds
            // the number of points made below.
            if (a.size() != 7 || a[4] < 2 || a[4] > 64 || a[4] != std::floor(a[4]))
                return Fail("star takes cx, cy, R, r, n (2 to 64), a0, d");
            out.kind = SArtShape::Poly;
            const int n = static_cast<int>(a[4]);
            // The 2n corners alternate between the radii R and r, 180/n degrees apart. With n = 5
            // the step is 36 degrees, and a0 = -90 puts the first tip straight above the centre,
            // since y points down.
            for (int i = 0; i < 2 * n; ++i)
            {
                const double radius = i % 2 == 0 ? a[2] : a[3];
                const double angle = (a[5] + 180.0 * i / n) * kPi / 180.0;
                out.p.push_back(a[0] + radius * std::cos(angle));
                out.p.push_back(a[1] + radius * std::sin(angle));
            }
            out.dilate = a[6];
            return true;
        }
        if (name == "X")
        {
            out.kind = SArtShape::Transform;
            out.parts.emplace_back();
            if (!Shape(out.parts.back()) || !Expect(';') || !Numbers(out.p))
                return false;
            if (out.p.size() != 5)
                return Fail("X takes a shape; sx, sy, rot, px, py");
            // The text gives five numbers, but both transform functions read seven, in the order
            // ArtShape_Transformed stores them.
            out.p.insert(out.p.end(), {0.0, 0.0}); // no move
            // InverseTransform divides by both scales. Negative ones pass and mirror the shape.
            return (out.p[0] != 0 && out.p[1] != 0) || Fail("X scales must not be 0");
        }
        return Fail("unknown shape \"" + name + "\"");
    }

    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;
};

// Projects the point on the line and clamps t to the segment's ends. From (5,3) to the segment
// (0,0)-(4,0), t is 20/16, clamped to 1, so the distance is hypot(1,3). A segment of no length
// counts as its first point.
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// qx and qy tell how far the point lies beyond each pair of sides, negative between them. For the
// box 0,0,10,4 the point (13,8) gives 3 and 4, so 5 outside; (5,1) gives -5 and -1, so -1, the
// nearest side.
double BoxDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double qx = std::fabs(x - (x0 + x1) / 2) - (x1 - x0) / 2;
    const double qy = std::fabs(y - (y0 + y1) / 2) - (y1 - y0) / 2;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

double PolyDistance(const std::vector<double>& p, double x, double y)
{
    const size_t n = p.size() / 2;
    double best = INFINITY;
    bool inside = false;
    // j starts at the last point, so the closing edge is included without repeating the first
    // point in the list.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
        best = std::min(best, SegmentDistance(x, y, xj, yj, xi, yi));
        // Counts the edges crossed by a ray towards larger x. Comparing both ends with the same
        // strict test counts a corner shared by two edges once and skips level edges, so yj - yi
        // is never 0 in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside ? -best : best;
}

// Where a point of the transformed shape lies in the untransformed one.
void InverseTransform(const std::vector<double>& t, double& x, double& y)
{
    // Undoes the move, then the rotation, then the scale, the reverse of ForwardTransform's order.
    // The two must stay inverses: the renderer samples only within the bounds made by the one and
    // tests points through the other.
    const double a = t[2] * kPi / 180.0;
    const double dx = x - t[5] - t[3], dy = y - t[6] - t[4];
    const double qx = dx * std::cos(a) - dy * std::sin(a);
    const double qy = dx * std::sin(a) + dy * std::cos(a);
    x = t[3] + qx / t[0];
    y = t[4] + qy / t[1];
}

// The sine signs turn counter-clockwise with y down. With scales 2 and 1, rot 90, pivot 0,0 and
// move 10,0, the point (3,0) scales to (6,0), turns to (0,-6) and ends at (10,-6).
void ForwardTransform(const std::vector<double>& t, double& x, double& y)
{
    const double a = t[2] * kPi / 180.0;
    const double qx = (x - t[3]) * t[0], qy = (y - t[4]) * t[1];
    x = t[5] + t[3] + qx * std::cos(a) + qy * std::sin(a);
    y = t[6] + t[4] - qx * std::sin(a) + qy * std::cos(a);
}

// Leaves out the node's own dilate, which ArtShape_Distance subtracts. Parts are asked through
// ArtShape_Distance, so theirs is included.
double RawDistance(const SArtShape& s, double x, double y)
{
    const std::vector<double>& p = s.p;
    switch (s.kind)
    {
    case SArtShape::Disc: return std::hypot(x - p[0], y - p[1]) - p[2];
    case SArtShape::Ellipse:
        // Only the sign is exact; ellipses are never grown.
        return (std::hypot((x - p[0]) / p[2], (y - p[1]) / p[3]) - 1.0) * std::min(p[2], p[3]);
    case SArtShape::Rect: return BoxDistance(x, y, p[0], p[1], p[2], p[3]);
    // The box is drawn in by r and grown again, which rounds the corners: for 0,0,10,10 with r 2,
    // the corner (0,0) is hypot(2,2) - 2 = 0.83 outside.
    case SArtShape::RRect: return BoxDistance(x, y, p[0] + p[4], p[1] + p[4], p[2] - p[4], p[3] - p[4]) - p[4];
    case SArtShape::Poly: return PolyDistance(p, x, y);
    case SArtShape::Seg: return SegmentDistance(x, y, p[0], p[1], p[2], p[3]) - p[4] / 2;
    // Measures from the middle circle: with radii 10 and 14, a point 13 from the centre gives 1 -
    // 2 = -1, inside, and the centre itself gives 12 - 2 = 10, outside.
    case SArtShape::Ring: return std::fabs(std::hypot(x - p[0], y - p[1]) - (p[2] + p[3]) / 2) - (p[3] - p[2]) / 2;
    case SArtShape::Union:
    case SArtShape::Intersect:
    case SArtShape::Difference:
    {
        double d = ArtShape_Distance(s.parts[0], x, y);
        for (size_t i = 1; i < s.parts.size(); ++i)
        {
            const double e = ArtShape_Distance(s.parts[i], x, y);
            // Negating e swaps the inside and outside of a part to be cut away: a point at -5 in
            // the first part and -2 in the second gives max(-5, 2) = 2, outside.
            d = s.kind == SArtShape::Union ? std::min(d, e) : s.kind == SArtShape::Intersect ? std::max(d, e) : std::max(d, -e);
        }
        return d;
    }
    case SArtShape::Transform:
    {
        double u = x, v = y;
        InverseTransform(p, u, v);
        // The smaller scale keeps the sign and does not overstate an exact distance: with scales 2
        // and 4, a distance of 3 becomes 6, while the true one lies between 6 and 12.
        return ArtShape_Distance(s.parts[0], u, v) * std::min(std::fabs(p[0]), std::fabs(p[1]));
    }
    }
    return INFINITY;
}

SArtBox RawBounds(const SArtShape& s)
{
    const std::vector<double>& p = s.p;
    switch (s.kind)
    {
    case SArtShape::Disc: return {p[0] - p[2], p[1] - p[2], p[0] + p[2], p[1] + p[2]};
    case SArtShape::Ellipse: return {p[0] - p[2], p[1] - p[3], p[0] + p[2], p[1] + p[3]};
    case SArtShape::Rect:
    case SArtShape::RRect: return {std::min(p[0], p[2]), std::min(p[1], p[3]), std::max(p[0], p[2]), std::max(p[1], p[3])};
    case SArtShape::Poly:
    {
        SArtBox b{p[0], p[1], p[0], p[1]};
        for (size_t i = 0; i < p.size(); i += 2)
            b = {std::min(b.x0, p[i]), std::min(b.y0, p[i + 1]), std::max(b.x1, p[i]), std::max(b.y1, p[i + 1])};
        return b;
    }
    case SArtShape::Seg:
        return {std::min(p[0], p[2]) - p[4] / 2, std::min(p[1], p[3]) - p[4] / 2, std::max(p[0], p[2]) + p[4] / 2,
                std::max(p[1], p[3]) + p[4] / 2};
    case SArtShape::Ring: return {p[0] - p[3], p[1] - p[3], p[0] + p[3], p[1] + p[3]};
    case SArtShape::Union:
    case SArtShape::Intersect:
    {
        SArtBox b = ArtShape_Bounds(s.parts[0]);
        for (size_t i = 1; i < s.parts.size(); ++i)
        {
            const SArtBox c = ArtShape_Bounds(s.parts[i]);
            if (s.kind == SArtShape::Union)
                b = {std::min(b.x0, c.x0), std::min(b.y0, c.y0), std::max(b.x1, c.x1), std::max(b.y1, c.y1)};
            else
                b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
        }
        return b;
    }
    case SArtShape::Difference: return ArtShape_Bounds(s.parts[0]);
    case SArtShape::Transform:
    {
        // The four corners are enough because the transform keeps straight lines straight. The box
        // can be loose: a disc of radius 1 turned by 45 degrees gets one 2.83 wide.
        const SArtBox c = ArtShape_Bounds(s.parts[0]);
        // Starts inside out, so the first corner sets all four sides.
        SArtBox b{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int corner = 0; corner < 4; ++corner)
        {
            double x = corner & 1 ? c.x1 : c.x0, y = corner & 2 ? c.y1 : c.y0;
            ForwardTransform(p, x, y);
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        }
        return b;
    }
    }
    return {};
}
} // namespace

bool ArtShape_Parse(const std::string& text, SArtShape& out, std::string& error)
{
    // The parser only appends to p and parts and adds to dilate, so anything left in out would mix
    // with the new shape. After a failure out may hold a partly parsed one.
    out = SArtShape();
    return CParser(text).ParseAll(out, error);
}

double ArtShape_Distance(const SArtShape& shape, double x, double y)
{
    return RawDistance(shape, x, y) - shape.dilate;
}

SArtBox ArtShape_Bounds(const SArtShape& shape)
{
    SArtBox b = RawBounds(shape);
    return {b.x0 - shape.dilate, b.y0 - shape.dilate, b.x1 + shape.dilate, b.y1 + shape.dilate};
}

// Wraps a copy of the shape as the only part, so its own dilation is scaled with it: a disc of
// radius 4 dilated by 1 and scaled by 2 has radius 10. The scales are not checked here as in the
// parser; the caller must not pass 0.
SArtShape ArtShape_Transformed(const SArtShape& shape, double sx, double sy, double rot, double px, double py,
                               double dx, double dy)
{
    SArtShape t;
    t.kind = SArtShape::Transform;
    t.p = {sx, sy, rot, px, py, dx, dy};
    t.parts.push_back(shape);
    return t;
}
