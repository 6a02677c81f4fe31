// Texture atlases: the text that names a skeleton's page images and the regions cut from them.
// Each page's texture comes from the engine's page hook as soon as the page's own lines are read,
// so the hook may set the page's size before its regions' texture coordinates are computed.
#include "particles/skeleton/SkeletonInternal.h"

#include <cstdio>
#include <string>

namespace {

void DefaultCreateTexture(spAtlasPage*, const char*) {}
void DefaultDisposeTexture(spAtlasPage*) {}

// Shared by all atlases. Failures overwrite it and success does not clear it, so its text is
// meaningful just after a null result.
std::string g_atlasError;

// The text's lines, each without its line end.
struct LineReader {
    const char* p;
    const char* end;
    int number = 0;
    // A final line without '\n' still counts, while a '\n' at the very end adds no empty line
    // after it: "a\n" yields "a" and then false. After a true return, number is the 1-based number
    // of the line just given.
    bool Next(std::string& line)
    {
        if (p >= end)
            return false;
        const char* start = p;
        while (p < end && *p != '\n')
            ++p;
        const char* stop = p;
        if (p < end)
            ++p;
        // Text with Windows line ends leaves a '\r' before the '\n'; one is dropped so that it
        // can't end up in a name or value.
        if (stop > start && stop[-1] == '\r')
            --stop;
        line.assign(start, stop);
        ++number;
        return true;
    }
};

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return s.substr(a, b - a);
}

// The comma-separated parts of a value, trimmed.
std::vector<std::string> Split(const std::string& value)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        // Empty parts are kept: "1,,2" gives three parts and an empty value gives one empty part.
        // ParseInts therefore sees the true count, and ParseInt refuses the empty piece.
        const size_t comma = value.find(',', start);
        parts.push_back(Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

bool ParseInt(const std::string& text, int* out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = strtol(text.c_str(), &end, 10);
    // The whole text must be a number, so "12px" fails because end stops at 'p'. The limit of one
    // billion either way also lets SetRegionUVs add a position and a size in int: at most
    // 2,000,000,000, under the 32-bit maximum of 2,147,483,647.
    if (*end != '\0' || v < -1000000000L || v > 1000000000L)
        return false;
    *out = (int)v;
    return true;
}

// Reads "a, b" (or one value when count is 1) as integers.
bool ParseInts(const std::string& value, int count, int* out)
{
    const std::vector<std::string> parts = Split(value);
    if ((int)parts.size() != count)
        return false;
    // Values before a bad part are already written to out when this fails, so callers must not use
    // out after a false return.
    for (int i = 0; i < count; ++i)
        if (!ParseInt(parts[(size_t)i], &out[i]))
            return false;
    return true;
}

// Matching is case-sensitive. Any name that starts with "MipMap", such as "MipMapLinearNearest",
// becomes the one mipmap value.
bool ParseFilter(const std::string& text, spAtlasFilter* out)
{
    if (text == "Nearest")
        *out = SP_ATLAS_NEAREST;
    else if (text == "Linear")
        *out = SP_ATLAS_LINEAR;
    else if (text.rfind("MipMap", 0) == 0)
        *out = SP_ATLAS_MIPMAP;
    else
        return false;
    return true;
}

// Splits "key: value"; false for a line without a colon.
bool KeyValue(const std::string& line, std::string* key, std::string* value)
{
    // The split is at the first colon, so a value may hold more of them. A page or region name
    // can't hold one, since spAtlas_create takes a line with a colon for a field.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    *key = Trim(line.substr(0, colon));
    *value = Trim(line.substr(colon + 1));
    return true;
}

// An unknown key or a malformed value returns false, which makes spAtlas_create give up the whole
// atlas.
bool SetPageField(spAtlasPage* page, const std::string& key, const std::string& value)
{
    if (key == "size") {
        int size[2];
        // Zero is let through here because the texture hook may still fill in the size; FinishPage
        // makes the final check.
        if (!ParseInts(value, 2, size) || size[0] < 0 || size[1] < 0)
            return false;
        page->width = size[0];
        page->height = size[1];
        return true;
    }
    if (key == "format") {
        // The field may come twice, so the earlier copy is released first; on a new page it is
        // null, which free accepts.
        free(page->format);
        page->format = SkDup(value.c_str());
        return true;
    }
    if (key == "filter") {
        const std::vector<std::string> parts = Split(value);
        // The first name is the filter for shrinking and the second the one for enlarging; exactly
        // two are required.
        return parts.size() == 2 && ParseFilter(parts[0], &page->minFilter) && ParseFilter(parts[1], &page->magFilter);
    }
    if (key == "repeat") {
        if (value != "none" && value != "x" && value != "y" && value != "xy")
            return false;
        // The check above leaves four possible values, so looking for a letter is enough: "xy"
        // repeats both ways, and "none" holds neither letter and clamps both.
        page->uWrap = value.find('x') != std::string::npos ? SP_ATLAS_REPEAT : SP_ATLAS_CLAMP;
        page->vWrap = value.find('y') != std::string::npos ? SP_ATLAS_REPEAT : SP_ATLAS_CLAMP;
        return true;
    }
    return false;
}

bool SetRegionField(spAtlasRegion* region, const std::string& key, const std::string& value)
{
    int pair[2];
    if (key == "rotate") {
        if (value != "true" && value != "false")
            return false;
        region->rotate = value == "true";
        return true;
    }
    if (key == "index")
        return ParseInts(value, 1, &region->index);
    // The remaining keys all take two integers, so they are parsed together here. A field with
    // another count of numbers fails at this point, whatever its key.
    if (!ParseInts(value, 2, pair))
        return false;
    if (key == "xy") {
        region->x = pair[0];
        region->y = pair[1];
    } else if (key == "size") {
        // Zero or negative original sizes are not refused below as they are here, because
        // spAttachmentLoader_createAttachment replaces them with the region's own size.
        if (pair[0] < 0 || pair[1] < 0)
            return false;
        region->width = pair[0];
        region->height = pair[1];
    } else if (key == "orig") {
        region->originalWidth = pair[0];
        region->originalHeight = pair[1];
    } else if (key == "offset") {
        region->offsetX = pair[0];
        region->offsetY = pair[1];
    } else {
        return false;
    }
    return true;
}

// The page's texture coordinates of a region, from its place and the page's size.
void SetRegionUVs(spAtlasRegion* region)
{
    // Neither divisor can be zero when this runs from spAtlas_create, as a region is made there
    // after FinishPage has accepted its page.
    const float pw = (float)region->page->width, ph = (float)region->page->height;
    // The size in the text is that of the upright picture, so a rotated region covers height by
    // width on the page. With a 256×256 page, xy 64,32 and size 40,20 rotated, w is 20 and h is
    // 40, giving u 0.25, v 0.125, u2 0.328125 and v2 0.28125.
    const int w = region->rotate ? region->height : region->width;
    const int h = region->rotate ? region->width : region->height;
    region->u = (float)region->x / pw;
    region->v = (float)region->y / ph;
    region->u2 = (float)(region->x + w) / pw;
    region->v2 = (float)(region->y + h) / ph;
}

// Drops a half-read atlas and records why.
spAtlas* Fail(spAtlas* atlas, int line, const std::string& what)
{
    // The null result lets the parser fail in one return statement. The atlas must not be touched
    // afterwards, since its pages and regions are freed here too.
    g_atlasError = "atlas line " + std::to_string(line) + ": " + what;
    spAtlas_dispose(atlas);
    return nullptr;
}

// Gives a page whose lines are all read its texture; a page must end with a usable size.
bool FinishPage(spAtlasPage* page, const std::string& dir)
{
    // The two are joined as they stand, so dir must be empty or end with a separator.
    const std::string path = dir + page->name;
    _spAtlasPage_createTexture(page, path.c_str());
    // Checked after the hook has run, because the hook may be what supplies the size.
    return page->width > 0 && page->height > 0;
}

} // namespace

void (*_spAtlasPage_createTexture)(spAtlasPage* page, const char* path) = DefaultCreateTexture;
// This hook runs for each page of a disposed atlas, including one dropped by a bad page field
// before its create hook was called, so a replacement must cope with a page that has no texture.
void (*_spAtlasPage_disposeTexture)(spAtlasPage* page) = DefaultDisposeTexture;

// The pointer leads into the shared string and may go stale at the next failure; copy the text to
// keep it.
const char* spAtlas_getError() { return g_atlasError.c_str(); }

// The atlas owns the new page and spAtlas_dispose frees it. Size and format start as zero and
// null.
spAtlasPage* spAtlasPage_create(spAtlas* atlas, const char* name)
{
    spAtlasPage* page = (spAtlasPage*)calloc(1, sizeof(spAtlasPage));
    page->atlas = atlas;
    page->name = SkDup(name ? name : "");
    page->minFilter = page->magFilter = SP_ATLAS_NEAREST;
    page->uWrap = page->vWrap = SP_ATLAS_CLAMP;
    SkPush(atlas->pages, atlas->pagesCount, atlas->capacityPages, page);
    return page;
}

// The region is owned by the atlas and borrows its page. An index of -1 means the text gave none.
spAtlasRegion* spAtlasRegion_create(spAtlas* atlas, spAtlasPage* page, const char* name)
{
    spAtlasRegion* region = (spAtlasRegion*)calloc(1, sizeof(spAtlasRegion));
    region->name = SkDup(name ? name : "");
    region->page = page;
    region->index = -1;
    SkPush(atlas->regions, atlas->regionsCount, atlas->capacityRegions, region);
    return region;
}

// A line with a colon is a field of the latest region, or of the page if it has no region yet. Any
// other line is a name: a page after a blank line, otherwise a region. So "a.png", "size: 64,64",
// "head", "xy: 2,2", a blank line and "b.png" make a page, its region head and a second page.
// Missing text gives an empty atlas, not null.
spAtlas* spAtlas_create(const char* text, int length, const char* dir, void* rendererObject)
{
    spAtlas* atlas = (spAtlas*)calloc(1, sizeof(spAtlas));
    atlas->rendererObject = rendererObject;
    if (!text || length <= 0)
        return atlas;
    const std::string directory = dir ? dir : "";
    LineReader reader{text, text + length};
    std::string line, key, value;
    spAtlasPage* page = nullptr;    // the page being read
    spAtlasRegion* region = nullptr; // the region being read
    bool pageOpen = false;           // the page's own lines are still coming
    bool blank = true;               // a blank line came last: a page name may follow
    while (reader.Next(line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) {
            // The flag matters to a name that follows directly; a field after the blank line
            // clears it and still belongs to the same region or page.
            blank = true;
            continue;
        }
        if (KeyValue(trimmed, &key, &value)) {
            if (region) {
                if (!SetRegionField(region, key, value))
                    return Fail(atlas, reader.number, "bad region field \"" + trimmed + "\"");
            } else if (page && pageOpen) {
                if (!SetPageField(page, key, value))
                    return Fail(atlas, reader.number, "bad page field \"" + trimmed + "\"");
            } else {
                // Reached before the first page name, since from then on either a region or an
                // open page takes the fields.
                return Fail(atlas, reader.number, "a field outside any page: \"" + trimmed + "\"");
            }
            blank = false;
            continue;
        }
        // Coordinates wait until the next name, because size, xy and rotate may come in any order.
        if (region)
            SetRegionUVs(region);
        region = nullptr;
        if (blank || !page) {
            // A page with no regions gets its texture here, when the next page's name closes it.
            if (page && pageOpen && !FinishPage(page, directory))
                return Fail(atlas, reader.number, "page \"" + std::string(page->name) + "\" has no size");
            page = spAtlasPage_create(atlas, trimmed.c_str());
            pageOpen = true;
        } else {
            if (pageOpen && !FinishPage(page, directory))
                return Fail(atlas, reader.number, "page \"" + std::string(page->name) + "\" has no size");
            // Closing the page at its first region keeps the texture hook from running again for
            // later regions.
            pageOpen = false;
            region = spAtlasRegion_create(atlas, page, trimmed.c_str());
        }
        blank = false;
    }
    // The end of the text closes the last page or region just as a further name would.
    if (page && pageOpen && !FinishPage(page, directory))
        return Fail(atlas, reader.number, "page \"" + std::string(page->name) + "\" has no size");
    if (region)
        SetRegionUVs(region);
    return atlas;
}

spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject)
{
    int length = 0;
    // The buffer is released with free below, so a replacement reader must allocate it with
    // malloc.
    char* text = path ? _spUtil_readFile(path, &length) : nullptr;
    if (!text) {
        g_atlasError = std::string("cannot read the atlas file \"") + (path ? path : "") + "\"";
        return nullptr;
    }
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    // Whichever separator comes later wins, so "art/ui\hero.atlas" gives the directory "art/ui\".
    // The separator is kept because FinishPage adds none.
    if (!slash || (backslash && backslash > slash))
        slash = backslash;
    const std::string dir = slash ? std::string(path, (size_t)(slash - path + 1)) : std::string();
    spAtlas* atlas = spAtlas_create(text, length, dir.c_str(), rendererObject);
    free(text);
    return atlas;
}

void spAtlas_dispose(spAtlas* atlas)
{
    if (!atlas)
        return;
    for (int i = 0; i < atlas->pagesCount; ++i) {
        spAtlasPage* page = atlas->pages[i];
        // The hook runs before the page's strings are freed, so it may still read them.
        _spAtlasPage_disposeTexture(page);
        free(page->name);
        free(page->format);
        free(page);
    }
    for (int i = 0; i < atlas->regionsCount; ++i) {
        free(atlas->regions[i]->name);
        free(atlas->regions[i]);
    }
    free(atlas->pages);
    free(atlas->regions);
    free(atlas);
}

spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name)
{
    if (!atlas || !name)
        return nullptr;
    // When names repeat, the region that stands first in the text is returned; index plays no
    // part.
    for (int i = 0; i < atlas->regionsCount; ++i)
        if (strcmp(atlas->regions[i]->name, name) == 0)
            return atlas->regions[i];
    return nullptr;
}

char* spUtil_readPlainFile(const char* path, int* length)
{
    if (length)
        *length = 0;
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file)
        return nullptr;
    std::vector<char> bytes;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // The cap keeps the size within int and leaves room for the extra byte allocated below.
        if (bytes.size() > 0x7FFFFFF0u) {
            fclose(file);
            return nullptr;
        }
    }
    fclose(file);
    char* data = (char*)malloc(bytes.size() + 1);
    // An empty vector's data may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        memcpy(data, bytes.data(), bytes.size());
    // The added zero lets the buffer be used as a C string; it is not counted in length. An empty
    // file thus gives a valid buffer with length 0, unlike a file that can't be opened.
    data[bytes.size()] = '\0';
    if (length)
        *length = (int)bytes.size();
    return data;
}

char* (*_spUtil_readFile)(const char* path, int* length) = spUtil_readPlainFile;

char* SkDup(const char* text) { return text ? SkDupN(text, strlen(text)) : nullptr; }

// The source needs no terminator, just length readable bytes. The caller frees the copy.
char* SkDupN(const char* text, size_t length)
{
    char* copy = (char*)malloc(length + 1);
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}
