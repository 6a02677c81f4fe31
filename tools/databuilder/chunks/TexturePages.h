// The texture pages of one build, shared by every writer that has images (sprites,
// backgrounds, fonts, embedded images and the "textures" section): each registers its images
// as texture-page entries and refers to the entry records by label; the "TPAG" writer then packs
// all entries onto pages (per group) and writes the records, and "TXTR" writes the pages.
//
// The "textures" section: {"groups": [{name ("default"), format ("png" or "raw"), maxSize
// (2048, a power of two), padding (2), scaled (true), trim (true), pageScale (1)}], "images": [image]}, an
// image being {file | width, height, rgba; group (the first group)}. Without the section one
// group with those defaults exists. The section's images are the first entries, in order.
#pragma once

#include "TextureImages.h"

#include <string>
#include <vector>

class CBuildContext;
class CJsonObject;

struct STextureGroup
{
    std::string name = "default";
    bool png = true;      // page data: PNG, or "RAW " 32-bit pixels
    int maxSize = 2048;   // largest page side
    int padding = 2;      // free pixels between images
    bool scaled = true;   // pages follow the global texture scale
    bool trim = true;     // transparent borders are cut off into the entries' offsets
    int pageScale = 1;    // images are stored this many times smaller (nearest pixel)
};

// One texture-page entry: the (trimmed) image and where it went.
struct STexturePageEntry
{
    int label = -1; // of the entry's record in "TPAG"
    int group = 0;
    STexImage image;
    int xOffset = 0, yOffset = 0;       // where the stored image starts in the untrimmed one
    int untrimmedW = 0, untrimmedH = 0; // the untrimmed size
    int cropW = 0, cropH = 0;           // the stored image's size before the page scale
    int page = -1, x = 0, y = 0;        // set by Pack
};

struct STexturePage
{
    int group = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> blob; // the page's texture data, set by Pack
};

class CTexturePages
{
public:
    // Reads the "textures" section when present; once, before any chunk is written.
    bool ReadSection(CBuildContext& ctx);
    // Registers an image as an entry of the named group ("" for the first group) and returns
    // the label of its record; -1 (error in the context) for an unknown group. With trim false
    // the image is kept whole whatever the group says (its users address pixels inside it).
    int AddEntry(CBuildContext& ctx, const STexImage& image, const std::string& group, const std::string& field,
                 bool trim = true);
    // Reads an image description and its "group" from o and registers it; -1 on error.
    int AddEntry(CBuildContext& ctx, CJsonObject& o);
    // True when the file needs the "TPAG" and "TXTR" chunks.
    bool Wanted(CBuildContext& ctx) const;
    // Packs the entries onto pages and makes the pages' data; the first call does the work.
    bool Pack(CBuildContext& ctx);

    const std::vector<STexturePageEntry>& Entries() const { return m_entries; }
    const std::vector<STexturePage>& Pages() const { return m_pages; }
    const STextureGroup& Group(int index) const { return m_groups[(size_t)index]; }

private:
    bool ReadGroups(CBuildContext& ctx, CJsonObject& section);

    std::vector<STextureGroup> m_groups{STextureGroup()};
    std::vector<STexturePageEntry> m_entries;
    std::vector<STexturePage> m_pages;
    bool m_packed = false;
};

// The "TPAG" and "TXTR" writers' predicate: written when the file needs them.
bool DataBuilder_WantTexturePages(CBuildContext& ctx);
