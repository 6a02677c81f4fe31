// The platform bitmap interface that stream readers load images into.
// TODO: placeholder until the graphic assets exist; it loads nothing.
#pragma once

class CStream;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    // A new empty bitmap (32-bit pixels, 0 x 0); the caller owns it.
    static IBitmap* Create();
    // Loads the bitmap from the stream at its position.
    virtual void LoadFromStream(CStream* stream);
};
