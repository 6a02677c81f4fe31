// Sprites chunk "SPRT": per sprite its name, size, collision box, flags, origin and frames (one
// texture-page entry each, placed by the page packer), then its packed collision masks. Both
// record layouts: the typed one (frame count -1, kind 0, the playback speed and its type, then
// the frame count; new format only) and the older one (the frame count in the head).
//
// Section "sprites": [{name, frames: [image], group (""), originX, originY (0), bboxMode
// ("automatic", "full" or "manual"), bbox {left, top, right, bottom} (manual only), precise
// (false), masks ("separate" or "shared" when precise, else "none"), transparent (true), smooth
// (false), preload (true), layout ("typed" in the new format, else "older"), speed (30.0),
// speedType (0)}], null for an empty slot. An image is {file} or {width, height, rgba}; every
// frame has the size of the first. A pixel is solid in a mask when its alpha is not 0; the
// automatic box is the union of such pixels over all frames.
//
// A vector sprite has "vector" (chunks/VectorSprite.cpp) in place of frames, group, masks and
// layout: a typed record of kind 1 in either format (the speed in the new format only), its size
// from the vector masks or the timeline, its automatic box the timeline's, then a word not read
// and the vector data.
//
// A skeleton sprite has "skeleton" {json, atlas, image} (chunks/SkeletonSprite.cpp) in place of
// frames, group, masks and layout: a typed record of kind 2 in either format (the speed in the
// new format only), its size and full box the page image's, then a zero word and the skeleton
// data.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "TexturePages.h"
#include "SkeletonSprite.h"
#include "VectorSprite.h"

#include <string>
#include <vector>

namespace
{
enum class EMasks
{
    None,
    Separate,
    Shared,
};

struct SSprite
{
    bool present = false;
    std::string name;
    int width = 0, height = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t bboxMode = 0;
    int32_t originX = 0, originY = 0;
    bool precise = false, transparent = true, smooth = false, preload = true;
    bool typed = true;
    float speed = 30.0f;
    int32_t speedType = 0;
    std::vector<int> entries; // labels of the frames' TPAG records
    std::vector<std::vector<uint8_t>> masks; // packed
    bool vector = false;
    bool skeleton = false;
    std::vector<uint8_t> vectorData; // or the skeleton data
};

// The packed mask of the pixels whose alpha is not 0 in any of the frames: rows of
// ceil(width / 8) bytes, the leftmost pixel in the top bit.
std::vector<uint8_t> PackMask(const std::vector<const STexImage*>& frames)
{
    const int w = frames[0]->width, h = frames[0]->height, row = (w + 7) / 8;
    std::vector<uint8_t> mask((size_t)row * h, 0);
    for (const STexImage* f : frames)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (f->rgba[((size_t)y * w + x) * 4 + 3] != 0)
                    mask[(size_t)y * row + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return mask;
}

// The box mode and, for "manual", the box; "automatic" and "full" are the caller's to fill.
std::string ReadBoxMode(CBuildContext& ctx, CJsonObject& o, SSprite& s)
{
    const std::string mode = o.String("bboxMode", "automatic");
    if (mode == "full")
    {
        s.bboxMode = 1;
        s.left = s.top = 0;
        s.right = s.width - 1;
        s.bottom = s.height - 1;
    }
    else if (mode == "manual")
    {
        s.bboxMode = 2;
        CJsonObject box = o.Object("bbox", true);
        s.left = box.RequireInt("left");
        s.top = box.RequireInt("top");
        s.right = box.RequireInt("right");
        s.bottom = box.RequireInt("bottom");
        box.Finish();
    }
    else if (mode != "automatic" && !ctx.Failed())
    {
        ctx.Fail(o.Field("bboxMode"), "expected \"automatic\", \"full\" or \"manual\"");
    }
    if (mode != "manual")
        o.Forbid("bbox", "only with \"bboxMode\": \"manual\"");
    return mode;
}

// The flags and the playback speed of the typed layout.
void ReadFlags(CJsonObject& o, SSprite& s)
{
    s.transparent = o.Bool("transparent", true);
    s.smooth = o.Bool("smooth", false);
    s.preload = o.Bool("preload", true);
    if (s.typed)
    {
        s.speed = o.Float("speed", 30.0f);
        s.speedType = o.Int("speedType", 0, 0, 1);
    }
    else
    {
        o.Forbid("speed", "only in the typed layout");
        o.Forbid("speedType", "only in the typed layout");
    }
}

bool ReadVectorSprite(CBuildContext& ctx, CJsonObject& o, SSprite& s)
{
    s.vector = true;
    // NOTE: the runner reads the playback speed only in the new format.
    s.typed = ctx.NewFormat();
    for (const char* key : {"frames", "group", "masks", "layout"})
        o.Forbid(key, "not for a vector sprite");
    CJsonObject v = o.Object("vector", true);
    SVectorFacts facts;
    if (ctx.Failed() || !DataBuilder_ReadVector(ctx, v, s.vectorData, facts))
        return false;
    s.width = facts.width;
    s.height = facts.height;
    s.originX = o.Int("originX", 0);
    s.originY = o.Int("originY", 0);
    if (ReadBoxMode(ctx, o, s) == "automatic")
    {
        s.left = facts.left;
        s.top = facts.top;
        s.right = facts.right;
        s.bottom = facts.bottom;
    }
    s.precise = o.Bool("precise", false);
    ReadFlags(o, s);
    return !ctx.Failed();
}

bool ReadSkeletonSprite(CBuildContext& ctx, CJsonObject& o, SSprite& s)
{
    s.skeleton = true;
    // NOTE: the runner reads the playback speed only in the new format.
    s.typed = ctx.NewFormat();
    for (const char* key : {"frames", "group", "masks", "layout", "vector"})
        o.Forbid(key, "not for a skeleton sprite");
    CJsonObject k = o.Object("skeleton", true);
    if (ctx.Failed() || !DataBuilder_ReadSkeleton(ctx, k, s.vectorData, s.width, s.height))
        return false;
    k.Finish();
    s.originX = o.Int("originX", 0);
    s.originY = o.Int("originY", 0);
    if (ReadBoxMode(ctx, o, s) == "automatic")
    {
        s.right = s.width - 1;
        s.bottom = s.height - 1;
    }
    s.precise = o.Bool("precise", false);
    ReadFlags(o, s);
    return !ctx.Failed();
}

bool ReadSprite(CBuildContext& ctx, CJsonObject& o, SSprite& s)
{
    s.name = o.RequireString("name");
    if (o.Has("vector"))
        return ReadVectorSprite(ctx, o, s);
    if (o.Has("skeleton"))
        return ReadSkeletonSprite(ctx, o, s);
    const std::string group = o.String("group", "");
    CJsonArray frames = o.Array("frames", true);
    if (!ctx.Failed() && frames.Size() == 0)
        return ctx.Fail(o.Field("frames"), "a sprite needs at least one frame");
    std::vector<STexImage> images((size_t)frames.Size());
    for (int k = 0; k < frames.Size() && !ctx.Failed(); ++k)
    {
        CJsonObject f = frames.ObjectAt(k);
        if (!DataBuilder_ReadImage(ctx, f, images[(size_t)k]))
            return false;
        f.Finish();
        if (images[(size_t)k].width != images[0].width || images[(size_t)k].height != images[0].height)
            return ctx.Fail(frames.ItemPath(k), "is " + std::to_string(images[(size_t)k].width) + " x " +
                                                    std::to_string(images[(size_t)k].height) + ", frame 0 is " +
                                                    std::to_string(images[0].width) + " x " +
                                                    std::to_string(images[0].height));
        s.entries.push_back(ctx.Shared<CTexturePages>().AddEntry(ctx, images[(size_t)k], group, o.Field("group")));
    }
    if (ctx.Failed())
        return false;
    s.width = images[0].width;
    s.height = images[0].height;
    s.originX = o.Int("originX", 0);
    s.originY = o.Int("originY", 0);

    if (ReadBoxMode(ctx, o, s) == "automatic")
    {
        // The union of the non-transparent pixels, from the inverted box.
        s.left = s.width - 1;
        s.top = s.height - 1;
        for (const STexImage& f : images)
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x)
                    if (f.rgba[((size_t)y * s.width + x) * 4 + 3] != 0)
                    {
                        s.left = x < s.left ? x : s.left;
                        s.top = y < s.top ? y : s.top;
                        s.right = x > s.right ? x : s.right;
                        s.bottom = y > s.bottom ? y : s.bottom;
                    }
    }

    s.precise = o.Bool("precise", false);
    const std::string masks = o.String("masks", s.precise ? "separate" : "none");
    const EMasks kind = masks == "separate" ? EMasks::Separate : masks == "shared" ? EMasks::Shared : EMasks::None;
    if (!ctx.Failed() && kind == EMasks::None && masks != "none")
        return ctx.Fail(o.Field("masks"), "expected \"separate\", \"shared\" or \"none\"");
    if (kind == EMasks::Separate)
        for (const STexImage& f : images)
            s.masks.push_back(PackMask({&f}));
    if (kind == EMasks::Shared)
    {
        std::vector<const STexImage*> all;
        for (const STexImage& f : images)
            all.push_back(&f);
        s.masks.push_back(PackMask(all));
    }
    const std::string layout = o.String("layout", ctx.NewFormat() ? "typed" : "older");
    s.typed = layout == "typed";
    if (!ctx.Failed() && !s.typed && layout != "older")
        return ctx.Fail(o.Field("layout"), "expected \"typed\" or \"older\"");
    // NOTE: the runner reads the typed layout's frame count only in the new format.
    if (!ctx.Failed() && s.typed && !ctx.NewFormat())
        return ctx.Fail(o.Field("layout"), "the typed layout needs the new format");
    ReadFlags(o, s);
    return !ctx.Failed();
}

void PutSprite(CChunkBuffer& out, const SSprite& s, const std::string& field)
{
    out.PutText(s.name, field + ".name");
    for (int32_t v : {s.width, s.height, s.left, s.right, s.bottom, s.top})
        out.PutS32(v);
    for (bool flag : {s.transparent, s.smooth, s.preload})
        out.PutS32(flag ? 1 : 0);
    out.PutS32(s.bboxMode);
    out.PutS32(s.precise ? 1 : 0);
    out.PutS32(s.originX);
    out.PutS32(s.originY);
    if (s.typed || s.vector || s.skeleton)
    {
        out.PutS32(-1);
        out.Put32(0);
        out.PutS32(s.skeleton ? 2 : s.vector ? 1 : 0); // kind: skeleton, vector or bitmap
        if (s.typed)
        {
            out.PutF32(s.speed);
            out.PutS32(s.speedType);
        }
    }
    if (s.vector || s.skeleton)
    {
        out.Put32(0); // not read
        out.PutBytes(s.vectorData.data(), s.vectorData.size());
        out.Align4();
        return;
    }
    out.PutCount(static_cast<uint32_t>(s.entries.size()), field + ".frames.count");
    for (size_t k = 0; k < s.entries.size(); ++k)
        out.PutOffset(s.entries[k], 0, field + ".frames[" + std::to_string(k) + "]");
    out.PutCount(static_cast<uint32_t>(s.masks.size()), field + ".masks.count");
    for (const std::vector<uint8_t>& mask : s.masks)
        out.PutBytes(mask.data(), mask.size());
    out.Align4();
}
} // namespace

bool DataBuilder_WriteSPRT(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("sprites"), "sprites");
    std::vector<SSprite> sprites(static_cast<size_t>(list.Size()));
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        sprites[(size_t)i].present = true;
        if (ReadSprite(ctx, o, sprites[(size_t)i]))
            o.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const SSprite& s : sprites)
        present.push_back(s.present);
    std::vector<int> records = out.PutOffsetList(present, "SPRT");
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        if (!sprites[i].present)
            continue;
        out.Bind(records[i]);
        PutSprite(out, sprites[i], "SPRT[" + std::to_string(i) + "]");
    }
    return true;
}
