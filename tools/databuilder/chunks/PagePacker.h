// The texture-page packer: places rectangles on as few power-of-two pages as it can, each page
// as small as it can be. Rectangles are taken tallest first and put at the lowest free place of
// a skyline (then the leftmost); a page is filled at the largest size allowed, then shrunk to
// the smallest power-of-two size that still holds what it got.
#pragma once

#include <string>
#include <vector>

struct SPackRect
{
    int w = 0, h = 0; // size to place
    int page = -1;    // results: page index (from firstPage), position on the page
    int x = 0, y = 0;
};

struct SPackPage
{
    int w = 0, h = 0;
};

// Places every rectangle with `padding` free pixels between neighbours (none at the page
// edges), on pages of at most maxSize x maxSize (a power of two). Appends the pages made to
// pages; the rectangles' page fields count from pages.size() at the call. False, naming the
// first rectangle that cannot fit on any page, when one is larger than maxSize.
bool PagePacker_Pack(std::vector<SPackRect>& rects, int maxSize, int padding, std::vector<SPackPage>& pages,
                     std::string& error);
