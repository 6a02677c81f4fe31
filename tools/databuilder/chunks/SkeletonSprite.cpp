// Skeleton sprite data: the two texts of a skeleton (zero-terminated, scrambled) and its atlas
// page image, read from files named in the description.
#include "SkeletonSprite.h"

#include "BuildContext.h"
#include "JsonReader.h"

#include <algorithm>
#include <string>

namespace
{
// Builds the skeleton part of a sprite record as one block of bytes. DataBuilder_ReadSkeleton
// loads three files through ReadNamed, takes the image size from the PNG header, scrambles both
// texts and appends five little-endian words and the three contents. All loading and checking
// comes before the first append, so a failure leaves out as it was.
void PutWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)(v >> (8 * i)));
}

// PNG stores numbers with the highest byte first: 00 00 01 00 gives 256. The caller must ensure
// that at + 3 is inside b.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// The file a key names, beside the description.
bool ReadNamed(CBuildContext& ctx, CJsonObject& o, const char* key, std::vector<uint8_t>& bytes)
{
    const std::string name = o.RequireString(key);
    if (ctx.Failed())
        return false;
    const std::string path = name.empty() || name[0] == '/' ? name : ctx.BaseDir() + "/" + name;
    bool ok = false;
    bytes = DataBuilder_ReadFile(path, ok);
    return ok || ctx.Fail(o.Field(key), "cannot read " + path);
}
} // namespace

void DataBuilder_ScrambleSkeletonText(std::vector<uint8_t>& text)
{
    size_t i = 0;
    uint8_t key = 0x2F;
    if (text.size() & 1)
    {
        text[0] = (uint8_t)(text[0] + 0x2F);
        i = 1;
        key = 0x71;
    }
    // For the three bytes "ab" and zero, the first becomes 0x61 + 0x2F = 0x90, then the keys 0x71
    // and 0x38 give 0xD3 and 0x38.
    for (; i < text.size(); ++i)
    {
        text[i] = (uint8_t)(text[i] + key);
        key = (uint8_t)(5 * key + 3);
    }
}

bool DataBuilder_ReadSkeleton(CBuildContext& ctx, CJsonObject& o, std::vector<uint8_t>& out, int32_t& width,
                              int32_t& height)
{
    std::vector<uint8_t> json, atlas, image;
    if (!ReadNamed(ctx, o, "json", json) || !ReadNamed(ctx, o, "atlas", atlas) || !ReadNamed(ctx, o, "image", image))
        return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first: the signature, chunk length, type, width and height take 24
    // bytes, all read here or below.
    if (image.size() < 24 || !std::equal(kSignature, kSignature + 8, image.begin()) ||
        !std::equal(image.begin() + 12, image.begin() + 16, "IHDR"))
        return ctx.Fail(o.Field("image"), "is not a PNG image");
    width = (int32_t)BigEndian(image, 16);
    height = (int32_t)BigEndian(image, 20);
    for (std::vector<uint8_t>* text : {&json, &atlas})
    {
        // The zero is added before scrambling, so it is scrambled too, counts in the stored length
        // and affects whether that length is odd.
        text->push_back(0);
        DataBuilder_ScrambleSkeletonText(*text);
    }
    PutWord(out, (uint32_t)json.size());
    PutWord(out, (uint32_t)atlas.size());
    PutWord(out, (uint32_t)image.size());
    PutWord(out, (uint32_t)width);
    PutWord(out, (uint32_t)height);
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), atlas.begin(), atlas.end());
    out.insert(out.end(), image.begin(), image.end());
    return true;
}
