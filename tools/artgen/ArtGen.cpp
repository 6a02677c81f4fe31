// Rendering the table's operations onto canvases and writing the results.
#include "ArtGen.h"

#include "PngWrite.h"

namespace
{
// Paints the operations in order onto the canvas; false with a message when a label's face is
// unknown.
bool Paint(CArtCanvas& canvas, const std::vector<SArtOp>& ops, CArtFonts& fonts, std::string& error)
{
    // The order of the operations is the painting order: a later one covers what earlier ones left
    // beneath it.
    for (const SArtOp& op : ops)
    {
        switch (op.kind)
        {
        case SArtOp::Fill: canvas.Fill(op.shape, op.paint); break;
        case SArtOp::Stroke: canvas.Stroke(op.shape, op.width, op.paint); break;
        case SArtOp::Label:
            // A label is the one operation that can fail. The text of the error comes from the
            // fonts, and the callers put the sprite or image name in front of it.
            if (!fonts.Draw(canvas, op.text, op.paint, error))
                return false;
            break;
        }
    }
    return true;
}
} // namespace

// On failure the frames finished before the bad one stay in the vector, so the contents count only
// when this returns true.
bool ArtGen_RenderSprite(const SArtSprite& sprite, CArtFonts& fonts, std::vector<SArtImage>& frames, std::string& error)
{
    frames.clear();
    for (const std::vector<SArtOp>& ops : sprite.frames)
    {
        // A new canvas for each frame keeps the paint of one frame out of the next.
        CArtCanvas canvas(sprite.width, sprite.height);
        if (!Paint(canvas, ops, fonts, error))
        {
            error = sprite.name + ": " + error;
            return false;
        }
        frames.push_back(canvas.Image());
    }
    return true;
}

bool ArtGen_RenderImage(const SArtImageFile& image, CArtFonts& fonts, SArtImage& out, std::string& error)
{
    CArtCanvas canvas(image.width, image.height);
    if (!Paint(canvas, image.ops, fonts, error))
    {
        error = image.name + ": " + error;
        return false;
    }
    // The output is assigned only after all operations succeed, so a failed image leaves it as it
    // was.
    out = canvas.Image();
    return true;
}

bool ArtGen_Render(const SArtTable& table, const std::string& fontDir, SArtRender& out, std::string& error)
{
    out = SArtRender();
    CArtFonts fonts;
    // The faces are opened first because sprite labels, image labels and font sheets all draw on
    // this one set.
    if (!fonts.Open(fontDir, table.faces, error))
        return false;
    for (const SArtSprite& sprite : table.sprites)
    {
        // The entry is added before it is rendered, so results keep the index of their table
        // entry. After a failure the last entry may be incomplete.
        out.sprites.emplace_back();
        if (!ArtGen_RenderSprite(sprite, fonts, out.sprites.back(), error))
            return false;
    }
    for (const SArtImageFile& image : table.images)
    {
        out.images.emplace_back();
        if (!ArtGen_RenderImage(image, fonts, out.images.back(), error))
            return false;
    }
    for (const SArtFont& font : table.fonts)
    {
        out.fonts.emplace_back();
        if (!fonts.Sheet(font.face, font.px, font.codes, font.cellHeight, font.baseline, font.sheetWidth, out.fonts.back(), error))
        {
            error = font.name + ": " + error;
            return false;
        }
    }
    return true;
}

// Frame 0 of a sprite named "ball" gives "ball_0.png".
std::string ArtGen_FrameFile(const SArtSprite& sprite, int frame)
{
    return sprite.name + "_" + std::to_string(frame) + ".png";
}

// Sheets and images both use the bare name, so a font and an image must not share one or they
// would go to the same path.
std::string ArtGen_SheetFile(const SArtFont& font) { return font.name + ".png"; }

std::string ArtGen_ImageFile(const SArtImageFile& image) { return image.name + ".png"; }

namespace
{
bool WriteImage(const std::string& path, const SArtImage& image, std::string& error)
{
    const std::vector<uint8_t> bytes = ArtPng_Encode(image);
    // An empty result is how the encoder reports failure, and it is caught before anything is
    // written to the path.
    if (bytes.empty())
    {
        error = "cannot encode " + path;
        return false;
    }
    return ArtFile_Replace(path, bytes, error);
}
} // namespace

// Entries are paired by index and each loop stops at the shorter list, so a partly filled render
// writes just what it has. The first failure ends the run, and files written before it stay on
// disk.
bool ArtGen_WriteFiles(const SArtTable& table, const SArtRender& render, const std::string& outDir, std::string& error)
{
    for (size_t s = 0; s < table.sprites.size() && s < render.sprites.size(); ++s)
        for (size_t f = 0; f < render.sprites[s].size(); ++f)
            if (!WriteImage(outDir + "/" + ArtGen_FrameFile(table.sprites[s], static_cast<int>(f)), render.sprites[s][f], error))
                return false;
    for (size_t i = 0; i < table.fonts.size() && i < render.fonts.size(); ++i)
        if (!WriteImage(outDir + "/" + ArtGen_SheetFile(table.fonts[i]), render.fonts[i].image, error))
            return false;
    for (size_t i = 0; i < table.images.size() && i < render.images.size(); ++i)
        if (!WriteImage(outDir + "/" + ArtGen_ImageFile(table.images[i]), render.images[i], error))
            return false;
    return true;
}
