// Coverage and compositing. A pixel holds 4x4 samples at the centres of its sixteenths; a fill
// counts the samples inside the shape, an inner stroke those inside samples whose distance to
// the nearest outside sample is at most 4 x width samples (the Felzenszwalb-Huttenlocher
// distance transform on the sampled mask, which stays exact under any transform of the shape).
// Work is limited to the shape's bounds.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSamples = 4; // per pixel side
constexpr double kFar = 1e12; // beyond any squared distance on a canvas

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Squared distance transform of one line (f: 0 on outside samples, kFar inside), in place.
// Every value stays an integer below 2^53, so the arithmetic is exact.
void DistanceTransform1D(double* f, int n, int stride, std::vector<double>& d, std::vector<int>& v,
                         std::vector<double>& z)
{
    int k = 0;
    v[0] = 0;
    z[0] = -INFINITY;
    z[1] = INFINITY;
    for (int q = 1; q < n; ++q)
    {
        double s;
        for (;;)
        {
            const int p = v[k];
            s = ((f[q * stride] + double(q) * q) - (f[p * stride] + double(p) * p)) / (2.0 * q - 2.0 * p);
            if (s > z[k])
                break;
            --k;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = INFINITY;
    }
    k = 0;
    for (int q = 0; q < n; ++q)
    {
        while (z[k + 1] < q)
            ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k] * stride];
    }
    for (int q = 0; q < n; ++q)
        f[q * stride] = d[q];
}

double SampleCentre(int sample) { return (sample + 0.5) / kSamples; }

// The inside samples of a region (in sample coordinates).
struct SSampleGrid
{
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<uint8_t> inside;

    SSampleGrid(int sx0, int sy0, int sx1, int sy1)
        : x0(sx0), y0(sy0), width(std::max(0, sx1 - sx0)), height(std::max(0, sy1 - sy0)),
          inside(static_cast<size_t>(width) * height, 0)
    {
    }
    bool At(int sx, int sy) const
    {
        sx -= x0;
        sy -= y0;
        return sx >= 0 && sy >= 0 && sx < width && sy < height && inside[static_cast<size_t>(sy) * width + sx] != 0;
    }
};

// Marks the samples inside the shape. The parts of a plain union are marked one by one over
// their own bounds, so a union of many thin parts (grid lines) costs their area, not the
// union's.
void MarkInside(const SArtShape& shape, SSampleGrid& g)
{
    if (shape.kind == SArtShape::Union && shape.dilate == 0)
    {
        for (const SArtShape& part : shape.parts)
            MarkInside(part, g);
        return;
    }
    const SArtBox b = ArtShape_Bounds(shape);
    if (shape.kind == SArtShape::Rect && shape.dilate == 0)
    {
        // The samples whose centres lie inside, without a distance per sample.
        const int sx0 = std::max(g.x0, static_cast<int>(std::floor(b.x0 * kSamples - 0.5)) + 1);
        const int sy0 = std::max(g.y0, static_cast<int>(std::floor(b.y0 * kSamples - 0.5)) + 1);
        const int sx1 = std::min(g.x0 + g.width, static_cast<int>(std::ceil(b.x1 * kSamples - 0.5)));
        const int sy1 = std::min(g.y0 + g.height, static_cast<int>(std::ceil(b.y1 * kSamples - 0.5)));
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx)
                g.inside[static_cast<size_t>(sy - g.y0) * g.width + (sx - g.x0)] = 1;
        return;
    }
    const int sx0 = std::max(g.x0, static_cast<int>(std::floor(b.x0 * kSamples)));
    const int sy0 = std::max(g.y0, static_cast<int>(std::floor(b.y0 * kSamples)));
    const int sx1 = std::min(g.x0 + g.width, static_cast<int>(std::ceil(b.x1 * kSamples)) + 1);
    const int sy1 = std::min(g.y0 + g.height, static_cast<int>(std::ceil(b.y1 * kSamples)) + 1);
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx)
        {
            uint8_t& in = g.inside[static_cast<size_t>(sy - g.y0) * g.width + (sx - g.x0)];
            if (in == 0 && ArtShape_Distance(shape, SampleCentre(sx), SampleCentre(sy)) < 0)
                in = 1;
        }
}
} // namespace

bool ArtPaint_ParseColour(const std::string& text, double rgba[4])
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2)
    {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    for (int c = 0; c < 4; ++c)
        rgba[c] = bytes[c] / 255.0;
    return true;
}

CArtCanvas::CArtCanvas(int width, int height)
    : m_width(width), m_height(height), m_premultiplied(static_cast<size_t>(width) * height * 4, 0.0)
{
}

void CArtCanvas::Fill(const SArtShape& shape, const SArtPaint& paint)
{
    const SArtBox b = ArtShape_Bounds(shape);
    const int px0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int px1 = std::min(m_width, static_cast<int>(std::ceil(b.x1)) + 1);
    const int py1 = std::min(m_height, static_cast<int>(std::ceil(b.y1)) + 1);
    SSampleGrid g(px0 * kSamples, py0 * kSamples, px1 * kSamples, py1 * kSamples);
    MarkInside(shape, g);
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x)
        {
            int in = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                    in += g.At(x * kSamples + i, y * kSamples + j);
            Blend(x, y, in / double(kSamples * kSamples), paint);
        }
}

void CArtCanvas::Stroke(const SArtShape& shape, double width, const SArtPaint& paint)
{
    const double reach = width * kSamples;
    // The sampled region: the shape's bounds plus a margin, so that outside samples exist
    // around a shape that fills the canvas.
    const SArtBox b = ArtShape_Bounds(shape);
    const int margin = 2;
    SSampleGrid g(static_cast<int>(std::floor(b.x0 * kSamples)) - margin, static_cast<int>(std::floor(b.y0 * kSamples)) - margin,
                  static_cast<int>(std::ceil(b.x1 * kSamples)) + margin, static_cast<int>(std::ceil(b.y1 * kSamples)) + margin);
    if (g.width == 0 || g.height == 0)
        return;
    MarkInside(shape, g);
    const int w = g.width, h = g.height;
    std::vector<double> f(g.inside.size());
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = g.inside[i] != 0 ? kFar : 0.0;
    const int n = std::max(w, h);
    std::vector<double> d(n);
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    for (int x = 0; x < w; ++x)
        DistanceTransform1D(&f[x], h, w, d, v, z);
    for (int y = 0; y < h; ++y)
        DistanceTransform1D(&f[static_cast<size_t>(y) * w], w, 1, d, v, z);

    const int px0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int px1 = std::min(m_width, static_cast<int>(std::ceil(b.x1)) + 1);
    const int py1 = std::min(m_height, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x)
        {
            int in = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i)
                {
                    const int lx = x * kSamples + i - g.x0, ly = y * kSamples + j - g.y0;
                    if (lx < 0 || ly < 0 || lx >= w || ly >= h)
                        continue;
                    const double d2 = f[static_cast<size_t>(ly) * w + lx];
                    in += d2 > 0 && d2 <= reach * reach;
                }
            Blend(x, y, in / double(kSamples * kSamples), paint);
        }
}

void CArtCanvas::Blend(int x, int y, double coverage, const SArtPaint& paint)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    double c[4];
    const double t = paint.gradient ? std::clamp((y + 0.5 - paint.y0) / (paint.y1 - paint.y0), 0.0, 1.0) : 0.0;
    for (int i = 0; i < 4; ++i)
        c[i] = paint.rgba[i] + (paint.to[i] - paint.rgba[i]) * (paint.gradient ? t : 0.0);
    const double a = c[3] * std::min(coverage, 1.0);
    double* px = &m_premultiplied[(static_cast<size_t>(y) * m_width + x) * 4];
    for (int i = 0; i < 3; ++i)
        px[i] = c[i] * a + px[i] * (1.0 - a);
    px[3] = a + px[3] * (1.0 - a);
}

SArtImage CArtCanvas::Image() const
{
    SArtImage image;
    image.width = m_width;
    image.height = m_height;
    image.rgba.resize(m_premultiplied.size());
    for (size_t p = 0; p < m_premultiplied.size(); p += 4)
    {
        const double a = m_premultiplied[p + 3];
        const long a8 = std::lround(std::clamp(a, 0.0, 1.0) * 255.0);
        for (int i = 0; i < 3; ++i)
            image.rgba[p + i] = a8 == 0 ? 0 : static_cast<uint8_t>(std::lround(std::clamp(m_premultiplied[p + i] / a, 0.0, 1.0) * 255.0));
        image.rgba[p + 3] = static_cast<uint8_t>(a8);
    }
    return image;
}
