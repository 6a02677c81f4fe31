// Pixels of a texture-page entry read back from its page into an image of the entry's untrimmed
// size: what sprite and background duplication copy when the source lives in the data file.
#pragma once

class CBitmap32;
struct KZTPageEntry;

// How many times the entry's crop size exceeds its size on the page (a page stored at reduced
// scale); at least 1.
int PageEntry_Scale(const KZTPageEntry* entry);
// A new bitmap of (untrimmed size / scale) holding the entry's page pixels at its offsets / scale,
// alpha 0 around them; null when the entry's page or pixels cannot be had.
CBitmap32* PageEntry_Grab(const KZTPageEntry* entry);
