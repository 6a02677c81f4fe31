// The art generator: renders every sprite frame and font sheet of an art table and writes them
// as PNG files, the same bytes on every run.
#pragma once

#include "ArtTable.h"

#include <string>
#include <vector>

// What a table renders to: the frames of each sprite (by index) and each font's sheet.
struct SArtRender
{
    std::vector<std::vector<SArtImage>> sprites;
    std::vector<SArtFontSheet> fonts;
};

// Renders one sprite's frames; false with a message when a label's face is unknown.
bool ArtGen_RenderSprite(const SArtSprite& sprite, CArtFonts& fonts, std::vector<SArtImage>& frames, std::string& error);

// Renders the whole table with the faces found in fontDir.
bool ArtGen_Render(const SArtTable& table, const std::string& fontDir, SArtRender& out, std::string& error);

// The file name of a sprite frame ("spr_circle_2.png") and of a font sheet ("fnt_main.png").
std::string ArtGen_FrameFile(const SArtSprite& sprite, int frame);
std::string ArtGen_SheetFile(const SArtFont& font);

// Writes every frame and sheet into outDir (which must exist); a file that already holds the
// same bytes is left untouched, so its time stamp only moves when the art changes.
bool ArtGen_WriteFiles(const SArtTable& table, const SArtRender& render, const std::string& outDir, std::string& error);
