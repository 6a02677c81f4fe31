// The art generator: renders every sprite frame, font sheet and image of an art table and
// writes them as PNG files, the same bytes on every run.
#pragma once

#include "ArtTable.h"

#include <string>
#include <vector>

// What a table renders to: the frames of each sprite (by index), each font's sheet and each
// image.
struct SArtRender
{
    std::vector<std::vector<SArtImage>> sprites;
    std::vector<SArtFontSheet> fonts;
    std::vector<SArtImage> images;
};

// Renders one sprite's frames; false with a message when a label's face is unknown.
bool ArtGen_RenderSprite(const SArtSprite& sprite, CArtFonts& fonts, std::vector<SArtImage>& frames, std::string& error);

// Renders one image of the table; false with a message when a label's face is unknown.
bool ArtGen_RenderImage(const SArtImageFile& image, CArtFonts& fonts, SArtImage& out, std::string& error);

// Renders the whole table with the faces found in fontDir.
bool ArtGen_Render(const SArtTable& table, const std::string& fontDir, SArtRender& out, std::string& error);

// The file name of a sprite frame ("spr_circle_2.png"), of a font sheet ("fnt_main.png") and of
// an image ("splash.png").
std::string ArtGen_FrameFile(const SArtSprite& sprite, int frame);
std::string ArtGen_SheetFile(const SArtFont& font);
std::string ArtGen_ImageFile(const SArtImageFile& image);

// Writes every frame, sheet and image into outDir (which must exist); a file that already holds
// the same bytes is left untouched, so its time stamp only moves when the art changes.
bool ArtGen_WriteFiles(const SArtTable& table, const SArtRender& render, const std::string& outDir, std::string& error);
