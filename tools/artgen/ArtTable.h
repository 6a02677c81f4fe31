// The art table (project/data/art.json): every sprite as its size, origin, collision kind and
// frames, each frame a list of painting operations over the shape grammar; the button states
// and the fill/outline shape pairs are macros the reader expands; the font resources; and the
// images written as files of their own, which may place the table's sprites.
#pragma once

#include "Raster.h"
#include "Shape.h"
#include "Text.h"

#include <map>
#include <string>
#include <vector>

// One painting operation of a frame, composited source-over in order.
struct SArtOp
{
    enum EKind
    {
        Fill,   // the shape's inside
        Stroke, // the inner stroke of the shape, width pixels wide
        Label,  // a FreeType text
    };
    EKind kind = Fill;
    SArtShape shape;
    double width = 0;
    SArtText text;
    SArtPaint paint;
};

struct SArtSprite
{
    int index = -1;
    std::string name;
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    bool precise = false; // per-pixel collision mask, else the whole image as a box
    std::vector<std::vector<SArtOp>> frames;
};

// A picture written as a file of its own rather than a sprite of the data file (the splash):
// its size and one frame of operations. The table writes an image's placed sprites out as
// their frames' operations, moved, scaled, turned and tinted.
struct SArtImageFile
{
    std::string name; // the file is name + ".png"
    int width = 0, height = 0;
    std::vector<SArtOp> ops;
};

// A font resource: the glyphs of codes rendered from a face at a pixel size into cells.
struct SArtFont
{
    std::string name;
    std::string face;
    int px = 0;
    int first = 0, last = 0; // the range; codes holds it and then the extra codes
    std::vector<int> codes;  // ascending
    int cellHeight = 0, baseline = 0, sheetWidth = 0;
};

struct SArtTable
{
    std::map<std::string, std::string> faces; // face name -> font file name
    std::vector<SArtSprite> sprites;           // by index, 0 up without a gap
    std::vector<SArtFont> fonts;
    std::vector<SArtImageFile> images;
    int pageSize = 0;    // side of the texture pages the frames are packed onto
    int pagePadding = 0; // free pixels between frames on a page
};

// Reads an art table from JSON text. Unknown or missing fields, wrong types, bad shapes or
// colours, and sprite indexes or names that are not 0.. without a gap and unique identifiers
// are refused with a message naming the field.
bool ArtTable_Parse(const std::string& json, SArtTable& out, std::string& error);

// Reads the art table file at path.
bool ArtTable_ReadFile(const std::string& path, SArtTable& out, std::string& error);

// True for a text of the form [A-Za-z_][A-Za-z0-9_]*.
bool ArtTable_IsIdentifier(const std::string& name);
