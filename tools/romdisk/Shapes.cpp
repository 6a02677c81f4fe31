// The fourteen particle shapes: white images whose alpha holds the shape, drawn from simple
// functions over the 64 x 64 square (4 x 4 supersampled where the shape has hard edges) and
// deterministic value noise for the explosion, cloud and smoke.
#include "RomDiskGen.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr int kSize = 64;
constexpr double kCentre = 32.0;
constexpr double kPi = 3.14159265358979323846;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A hash of integer coordinates to [0, 1).
double Hash(int x, int y, int seed)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise at (x, y) with a lattice of period cells.
double Noise(double x, double y, int seed)
{
    const int ix = (int)std::floor(x), iy = (int)std::floor(y);
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Four octaves of noise, in [0, 1).
double Fractal(double x, double y, int seed)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int octave = 0; octave < 4; ++octave, weight *= 0.5, x *= 2, y *= 2) {
        sum += weight * Noise(x, y, seed + octave);
        total += weight;
    }
    return sum / total;
}

// A five-pointed star (outer radius 30, inner 12, a point upwards), by the even-odd rule.
bool InStar(double dx, double dy)
{
    double vx[10], vy[10];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 12 : 30, a = i * kPi / 5;
        vx[i] = r * std::sin(a);
        vy[i] = -r * std::cos(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((vy[i] > dy) != (vy[j] > dy) && dx < (vx[j] - vx[i]) * (dy - vy[i]) / (vy[j] - vy[i]) + vx[i])
            inside = !inside;
    return inside;
}

double Snow(double dx, double dy)
{
    // Six arms with a pair of side branches each.
    double best = 1e9;
    for (int arm = 0; arm < 6; ++arm) {
        const double a = arm * kPi / 3;
        const double ux = std::cos(a), uy = std::sin(a);
        const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
        if (along >= 0 && along <= 28)
            best = std::min(best, std::abs(across));
        for (double at : {12.0, 20.0})
            for (double side : {-1.0, 1.0}) {
                // Branch from (at, 0) at 60 degrees outward, 7 long.
                const double bx = along - at, by = across * side;
                const double bl = bx * 0.5 + by * 0.866, bc = -bx * 0.866 + by * 0.5;
                if (bl >= 0 && bl <= 7)
                    best = std::min(best, std::abs(bc));
            }
    }
    return Clamp01(2.0 - best);
}

// The shape's alpha (0..1) at a point of the square.
std::function<double(double, double)> ShapeFunction(int k)
{
    switch (k) {
    case 0: // pixel: a small dot
        return [](double dx, double dy) { return std::hypot(dx, dy) <= 3 ? 1.0 : 0.0; };
    case 1: // disk
        return [](double dx, double dy) { return std::hypot(dx, dy) <= 30 ? 1.0 : 0.0; };
    case 2: // square
        return [](double dx, double dy) { return std::abs(dx) <= 30 && std::abs(dy) <= 30 ? 1.0 : 0.0; };
    case 3: // line: across the middle, fading to the ends
        return [](double dx, double dy) { return std::abs(dy) <= 2 ? Clamp01(1 - std::abs(dx) / 31) : 0.0; };
    case 4: // star
        return [](double dx, double dy) { return InStar(dx, dy) ? 1.0 : 0.0; };
    case 5: // circle: a thin outline
        return [](double dx, double dy) { return std::abs(std::hypot(dx, dy) - 28) <= 1.5 ? 1.0 : 0.0; };
    case 6: // ring: a soft thick band
        return [](double dx, double dy) { return Clamp01(1 - std::abs(std::hypot(dx, dy) - 22) / 8); };
    case 7: // sphere: dense in the middle, thinning to the rim
        return [](double dx, double dy) { return Clamp01(1 - std::pow(std::hypot(dx, dy) / 30, 2)); };
    case 8: // flare: a glow with a cross of rays
        return [](double dx, double dy) {
            const double r = std::hypot(dx, dy);
            const double glow = std::pow(Clamp01(1 - r / 31), 3);
            const double rays = Clamp01(1 - r / 31) * std::max(std::exp(-std::abs(dx)), std::exp(-std::abs(dy)));
            return Clamp01(glow + rays);
        };
    case 9: // spark: a thin four-pointed sparkle
        return [](double dx, double dy) {
            const double r = std::hypot(dx, dy);
            const double arms = std::max(Clamp01(1 - std::abs(dx) / 1.5) * Clamp01(1 - std::abs(dy) / 30),
                                         Clamp01(1 - std::abs(dy) / 1.5) * Clamp01(1 - std::abs(dx) / 30));
            return Clamp01(arms + std::pow(Clamp01(1 - r / 8), 2));
        };
    case 10: // explosion: a ragged blob
        return [](double dx, double dy) {
            const double r = std::hypot(dx, dy);
            // The rim's noise is sampled on a circle, so it meets itself all round.
            const double a = std::atan2(dy, dx);
            const double edge = 20 + 10 * Noise(4 + 2.5 * std::cos(a), 4 + 2.5 * std::sin(a), 11);
            return Clamp01((edge - r) / 3) * (0.6 + 0.4 * Fractal(dx / 6 + 20, dy / 6 + 20, 7));
        };
    case 11: // cloud: overlapping soft puffs
        return [](double dx, double dy) {
            static const double puffs[][3] = {{0, 0, 18}, {-12, 4, 13}, {12, 5, 14}, {-4, -10, 12}, {7, -8, 11}};
            double sum = 0;
            for (const auto& p : puffs)
                sum += std::pow(Clamp01(1 - std::hypot(dx - p[0], dy - p[1]) / p[2]), 1.5);
            return Clamp01(sum);
        };
    case 12: // smoke: noise fading out from the middle
        return [](double dx, double dy) {
            return Clamp01(1 - std::hypot(dx, dy) / 31) * Clamp01(Fractal(dx / 10 + 40, dy / 10 + 40, 31) * 1.6 - 0.2);
        };
    default: // snow: a six-armed flake
        return Snow;
    }
}

} // namespace

std::vector<uint8_t> RomDisk_Shape(int k)
{
    const auto shape = ShapeFunction(k);
    std::vector<uint8_t> alpha((size_t)kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double sum = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    sum += shape(x + (sx + 0.5) / 4 - kCentre, y + (sy + 0.5) / 4 - kCentre);
            alpha[(size_t)y * kSize + x] = (uint8_t)std::lround(Clamp01(sum / 16) * 255);
        }
    return alpha;
}
