// Texture-page entries and pages: registration (with trimming), packing per group, and the
// pages' texture data ("RAW ": the tag, width, height, pixel format 0, then the pixels; or a
// PNG file).
#include "TexturePages.h"

#include "BuildContext.h"
#include "JsonReader.h"
#include "PagePacker.h"

#include <cstring>

// Collects images as entries and later lays them out on pages. ReadSection reads the groups before
// the images, because AddEntry looks its group up in m_groups and applies that group's trimming
// and scale. Pack then runs the packer group by group, stores page and position in the entries,
// draws the pages and fills their blobs. A second call of Pack does nothing, so entries have to be
// added before the first.
bool CTexturePages::ReadGroups(CBuildContext& ctx, CJsonObject& section)
{
    CJsonArray groups = section.Array("groups", false);
    if (groups.Size() == 0)
        return !ctx.Failed();
    // Described groups replace the ones already held; with no groups in the description those stay
    // in use.
    m_groups.clear();
    for (int i = 0; i < groups.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject g = groups.ObjectAt(i);
        STextureGroup group;
        group.name = g.String("name", group.name);
        const std::string format = g.String("format", "png");
        group.png = format == "png";
        if (!ctx.Failed() && !group.png && format != "raw")
            return ctx.Fail(g.Field("format"), "expected \"png\" or \"raw\"");
        group.maxSize = g.Int("maxSize", group.maxSize, 1, 16384);
        // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 &
        // 999 is 992.
        if (!ctx.Failed() && (group.maxSize & (group.maxSize - 1)) != 0)
            return ctx.Fail(g.Field("maxSize"), "must be a power of two");
        group.padding = g.Int("padding", group.padding, 0, 64);
        group.scaled = g.Bool("scaled", group.scaled);
        group.trim = g.Bool("trim", group.trim);
        group.pageScale = g.Int("pageScale", group.pageScale, 1, 8);
        g.Finish();
        // Two groups that both leave out the name get the same default name, so the second is
        // refused here.
        for (const STextureGroup& other : m_groups)
            if (!ctx.Failed() && other.name == group.name)
                return ctx.Fail(g.Field("name"), "group \"" + group.name + "\" given twice");
        m_groups.push_back(group);
    }
    return !ctx.Failed();
}

bool CTexturePages::ReadSection(CBuildContext& ctx)
{
    if (ctx.Section("textures") == nullptr)
        return true;
    CJsonObject section(ctx, ctx.Section("textures"), "textures");
    if (!ReadGroups(ctx, section))
        return false;
    CJsonArray images = section.Array("images", false);
    for (int i = 0; i < images.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = images.ObjectAt(i);
        AddEntry(ctx, o);
        o.Finish();
    }
    section.Finish();
    return !ctx.Failed();
}

// Reads the image from o and passes it on; returns the entry's label, or -1 after an error. The
// caller finishes o.
int CTexturePages::AddEntry(CBuildContext& ctx, CJsonObject& o)
{
    STexImage image;
    const std::string group = o.String("group", "");
    if (!DataBuilder_ReadImage(ctx, o, image))
        return -1;
    return AddEntry(ctx, image, group, o.Field("group"));
}

int CTexturePages::AddEntry(CBuildContext& ctx, const STexImage& image, const std::string& group,
                            const std::string& field, bool trim)
{
    STexturePageEntry entry;
    entry.group = -1;
    // An empty name selects the first group; otherwise the name must match exactly.
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (group.empty() ? i == 0 : m_groups[i].name == group)
            entry.group = (int)i;
    if (entry.group < 0)
    {
        ctx.Fail(field, "unknown texture group \"" + group + "\"");
        return -1;
    }
    entry.untrimmedW = image.width;
    entry.untrimmedH = image.height;
    int w = image.width, h = image.height;
    if (trim && m_groups[(size_t)entry.group].trim)
        DataBuilder_TrimBox(image, entry.xOffset, entry.yOffset, w, h);
    // A scaled page keeps every scale-th pixel of every scale-th row.
    const int scale = m_groups[(size_t)entry.group].pageScale;
    // The crop size is kept before scaling, while entry.image below holds the scaled size.
    entry.cropW = w;
    entry.cropH = h;
    // Division rounds down but gives at least 1: a width of 7 at scale 2 keeps columns 0, 2 and 4,
    // and a width of 1 at scale 4 keeps its one column.
    const int sw = w / scale > 0 ? w / scale : 1, sh = h / scale > 0 ? h / scale : 1;
    entry.image.width = sw;
    entry.image.height = sh;
    entry.image.rgba.resize((size_t)sw * sh * 4);
    // Coordinates are scaled first and then moved by the trim offset: at scale 2 with xOffset 5, x
    // = 3 reads source column 11.
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            std::memcpy(&entry.image.rgba[((size_t)y * sw + x) * 4],
                        &image.rgba[((size_t)(y * scale + entry.yOffset) * image.width + x * scale + entry.xOffset) * 4],
                        4);
    entry.label = ctx.Labels().New();
    m_entries.push_back(std::move(entry));
    // Taken from the stored entry, since the local one has been moved from.
    return m_entries.back().label;
}

bool CTexturePages::Wanted(CBuildContext& ctx) const
{
    return ctx.Section("textures") != nullptr || !m_entries.empty();
}

bool CTexturePages::Pack(CBuildContext& ctx)
{
    if (m_packed)
        return true;
    m_packed = true;
    for (size_t g = 0; g < m_groups.size(); ++g)
    {
        // members[k] and rects[k] describe the same entry, which is how the packer's results find
        // their way back.
        std::vector<size_t> members;
        std::vector<SPackRect> rects;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].group == (int)g)
            {
                members.push_back(i);
                rects.push_back({m_entries[i].image.width, m_entries[i].image.height});
            }
        std::vector<SPackPage> sizes;
        std::string error;
        if (!PagePacker_Pack(rects, m_groups[g].maxSize, m_groups[g].padding, sizes, error))
            return ctx.Fail("textures.groups[" + std::to_string(g) + "]", error);
        // sizes is new for each group, so the packer counts pages from 0; with two pages already
        // made, its page 0 becomes page 2.
        const size_t first = m_pages.size();
        for (const SPackPage& size : sizes)
            m_pages.push_back({(int)g, size.w, size.h, {}});
        for (size_t k = 0; k < members.size(); ++k)
        {
            STexturePageEntry& e = m_entries[members[k]];
            e.page = (int)first + rects[k].page;
            e.x = rects[k].x;
            e.y = rects[k].y;
        }
    }
    // Draw every page and turn it into its texture data.
    for (size_t p = 0; p < m_pages.size(); ++p)
    {
        STexturePage& page = m_pages[p];
        STexImage pixels;
        pixels.width = page.width;
        pixels.height = page.height;
        // Starting from zeros leaves padding and unused space fully transparent.
        pixels.rgba.assign((size_t)page.width * page.height * 4, 0);
        for (const STexturePageEntry& e : m_entries)
            if (e.page == (int)p)
                for (int y = 0; y < e.image.height; ++y)
                    std::memcpy(&pixels.rgba[((size_t)(e.y + y) * page.width + e.x) * 4],
                                &e.image.rgba[(size_t)y * e.image.width * 4], (size_t)e.image.width * 4);
        if (m_groups[(size_t)page.group].png)
        {
            page.blob = DataBuilder_EncodePNG(pixels);
            if (page.blob.empty())
                return ctx.Fail("textures", "cannot encode page " + std::to_string(p) + " as PNG");
            continue;
        }
        const uint32_t head[4] = {0x20574152u, (uint32_t)page.width, (uint32_t)page.height, 0};
        page.blob.resize(sizeof head);
        // Shifting takes each word's low byte first whatever the host's byte order, so byte 0 is
        // 0x52, the letter R.
        for (size_t i = 0; i < 16; ++i)
            page.blob[i] = (uint8_t)(head[i / 4] >> (8 * (i % 4)));
        page.blob.insert(page.blob.end(), pixels.rgba.begin(), pixels.rgba.end());
    }
    return true;
}

bool DataBuilder_WantTexturePages(CBuildContext& ctx) { return ctx.Shared<CTexturePages>().Wanted(ctx); }
