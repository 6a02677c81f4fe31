// The art canvas: straight colours composited source-over at pixel resolution, with shape
// coverage from 4x4 supersampling and inner strokes measured by exact Euclidean distance on
// the sampled mask.
#pragma once

#include "Shape.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour or a vertical gradient (clamped outside y0..y1), channels 0..1.
struct SArtPaint
{
    double rgba[4] = {0, 0, 0, 1};
    bool gradient = false;
    double to[4] = {0, 0, 0, 1};
    double y0 = 0, y1 = 1;
};

// An 8-bit RGBA image, rows top first, alpha not premultiplied.
struct SArtImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
bool ArtPaint_ParseColour(const std::string& text, double rgba[4]);

class CArtCanvas
{
public:
    // A transparent canvas.
    CArtCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Paints the shape's inside.
    void Fill(const SArtShape& shape, const SArtPaint& paint);
    // Paints the inside samples lying within width pixels of the outside.
    void Stroke(const SArtShape& shape, double width, const SArtPaint& paint);
    // Composites the paint over one pixel with a coverage of 0..1; pixels off the canvas are
    // ignored.
    void Blend(int x, int y, double coverage, const SArtPaint& paint);
    // The 8-bit image (transparent pixels are all zero).
    SArtImage Image() const;

private:
    int m_width, m_height;
    std::vector<double> m_premultiplied; // RGBA per pixel
};
