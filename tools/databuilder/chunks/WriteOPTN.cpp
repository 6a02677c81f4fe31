// Options chunk "OPTN" in the newer layout (negative marker, layout version 2, one
// word of option bits) or, on request, the older one (one word per option), with the
// project's constants. Every option left out of the description gets the value the
// runner uses when there is no options chunk at all.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Gathers the options into one word of bits and a few plain values, then hands them to one of two
// layout writers. Reading is shared, so the layouts differ only in which options they accept and
// where they put them. Both writers stop just before the constant count, and the constants that
// follow are written the same way for either layout. Output starts only after the options and
// constants have been read and checked.
constexpr uint32_t kNewerLayoutMarker = 0x80000000u; // any negative first word
// The older layout begins with the fullScreen word, which is 0 or 1, so a negative first word
// cannot be mistaken for it.
constexpr uint32_t kNewerLayoutVersion = 2;

// Option bits in bit order, with the runner's defaults.
struct SOptionBit
{
    const char* key;
    int bit;
    bool def;
};

// Bit 19 has no entry and stays clear. With no option given, the defaults set bits 4, 9 to 14, 16
// and 18, which makes the word 0x57E10.
const SOptionBit kBits[] = {
    {"fullScreen", 0, false},         {"interpolate", 1, false},
    {"newAudio", 2, false},           {"noBorder", 3, false},
    {"showCursor", 4, true},          {"sizeable", 5, false},
    {"stayOnTop", 6, false},          {"changeResolution", 7, false},
    {"noButtons", 8, false},          {"screenKey", 9, true},
    {"helpKey", 10, true},            {"quitKey", 11, true},
    {"saveKey", 12, true},            {"screenshotKey", 13, true},
    {"closeOnEscape", 14, true},      {"freeze", 15, false},
    {"showProgress", 16, true},       {"loadTransparent", 17, false},
    {"scaleProgress", 18, true},      {"writeErrors", 20, false},
    {"abortOnErrors", 21, false},     {"variableErrors", 22, false},
    {"creationEventOrder", 23, false}, {"frontTouch", 24, false},
    {"rearTouch", 25, false},         {"fastCollision", 26, false},
    {"fastCollisionCompatibility", 27, false},
};

// Options the runner reads but never acts on, with what sets the value in their place.
constexpr const char* kNothingInstead = "nothing sets it in its place";
// Some keys here are also in kBits and the others are read one by one in DataBuilder_WriteOPTN.
// Being listed does not keep an option out of the chunk; its value is still read and stored.
const std::pair<const char*, const char*> kUnusedOptions[] = {
    {"fullScreen", "header.flags 0x1 starts the game in full screen"},
    {"sizeable", "header.flags 0x40 makes the window resizable"},
    {"vertexSync", "header.flags 0x2 turns vertical sync on"},
    {"scale", "header.flags 0x10 keeps the aspect ratio when the window is resized"},
    {"noBorder", kNothingInstead},        {"stayOnTop", kNothingInstead},
    {"colourDepth", kNothingInstead},     {"resolution", kNothingInstead},
    {"frequency", kNothingInstead},       {"noButtons", kNothingInstead},
    {"screenKey", kNothingInstead},       {"helpKey", kNothingInstead},
    {"quitKey", kNothingInstead},         {"saveKey", kNothingInstead},
    {"screenshotKey", kNothingInstead},   {"closeOnEscape", kNothingInstead},
    {"priority", kNothingInstead},        {"freeze", kNothingInstead},
    {"showProgress", kNothingInstead},    {"loadTransparent", kNothingInstead},
    {"loadImageAlpha", kNothingInstead},  {"scaleProgress", kNothingInstead},
    {"writeErrors", kNothingInstead},     {"creationEventOrder", kNothingInstead},
    {"frontTouch", kNothingInstead},      {"rearTouch", kNothingInstead},
};

// Byte offset of each flag in the older layout; -1 where the older layout has none.
int OlderFlagOffset(int bit)
{
    // Indexed by bit number. The offsets are not evenly spaced because words that are not flags
    // lie between them: bit 4 is at 16 and bit 5 at 24, with the scale at 20.
    static const int kOffsets[] = {0,  4,  8,  12, 16, 24, 28, 36, 52,  60,  64,  68,  72, 76,
                                   80, 88, 92, 108, 116, -1, 124, 128, 132, 136, -1, -1, -1, -1};
    return bit >= 0 && bit < 28 ? kOffsets[bit] : -1;
}

// The options as the two layouts store them.
struct SOptionWords
{
    // Filled by position in DataBuilder_WriteOPTN, so the order of the members matters: two
    // swapped integers would still compile and end up in each other's place.
    uint32_t bits;
    int32_t scale;
    uint32_t windowColour;
    int32_t colourDepth, resolution, frequency, vertexSync, priority;
    bool loadAlpha;
};

// The older layout up to its constant count: one word per option, unused words zero.
void PutOlderLayout(CChunkBuffer& out, const SOptionWords& o)
{
    // 35 words make 140 bytes, the offset at which the constant count follows. Words that are not
    // assigned below, such as those at 96, 100 and 120, remain zero.
    std::vector<uint32_t> words(35, 0);
    // Spreads the packed bits out again, one word each. For quitKey, bit 11 goes to offset 68,
    // which is words[17], as 0 or 1.
    for (const SOptionBit& b : kBits)
        if (OlderFlagOffset(b.bit) >= 0)
            words[OlderFlagOffset(b.bit) / 4] = (o.bits >> b.bit) & 1;
    words[20 / 4] = static_cast<uint32_t>(o.scale);
    words[32 / 4] = o.windowColour;
    words[40 / 4] = static_cast<uint32_t>(o.colourDepth);
    words[44 / 4] = static_cast<uint32_t>(o.resolution);
    words[48 / 4] = static_cast<uint32_t>(o.frequency);
    words[56 / 4] = static_cast<uint32_t>(o.vertexSync);
    words[84 / 4] = static_cast<uint32_t>(o.priority);
    words[112 / 4] = o.loadAlpha ? 1 : 0;
    for (size_t i = 0; i < words.size(); ++i)
    {
        // This word is an offset and not a number, so it goes through PutNullOffset; words[26]
        // itself is never written.
        if (i == 104 / 4)
            out.PutNullOffset("OPTN.loadImage"); // no load image
        else
            out.Put32(words[i]);
    }
}

// The newer layout up to its constant count.
void PutNewerLayout(CChunkBuffer& out, const SOptionWords& o)
{
    // The calls have to stay in this order, as the position of a field follows only from what was
    // written before it.
    out.Put32(kNewerLayoutMarker);  // 0
    out.Put32(kNewerLayoutVersion); // 4
    out.Put32(o.bits);              // 8
    out.Put32(0);                   // 12: not used
    out.PutS32(o.scale);            // 16
    out.Put32(o.windowColour);      // 20
    out.PutS32(o.colourDepth);      // 24
    out.PutS32(o.resolution);       // 28
    out.PutS32(o.frequency);        // 32
    out.PutS32(o.vertexSync);       // 36
    out.PutS32(o.priority);         // 40
    out.PutZeros(8);                // 44, 48: not used
    out.PutNullOffset("OPTN.loadImage"); // 52: no load image
    out.Put32(o.loadAlpha ? 1 : 0); // 56
}

struct SConstant
{
    std::string name;
    std::string value;
};
} // namespace

bool DataBuilder_WriteOPTN(CBuildContext& ctx, CChunkBuffer& out)
{
    // Without an "options" section an absent object takes its place, so the reads below give their
    // defaults and the chunk is still written in full.
    CJsonObject options = ctx.Section("options") != nullptr ? CJsonObject(ctx, ctx.Section("options"), "options")
                                                            : CJsonObject::Absent(ctx, "options");
    // Done for the whole table before the reads, and independent of the layout, which is not known
    // yet.
    for (const auto& [key, instead] : kUnusedOptions)
        options.Unused(key, instead);
    std::string layout = options.String("layout", "newer");
    bool older = layout == "older";
    if (!ctx.Failed() && !older && layout != "newer")
        return ctx.Fail(options.Field("layout"), "expected \"newer\" or \"older\"");
    uint32_t bits = 0;
    for (const SOptionBit& b : kBits)
    {
        // In the older layout this covers bits 24 to 27, whose offsets are -1. Their bits stay
        // clear, and PutOlderLayout skips them by the same test.
        if (older && OlderFlagOffset(b.bit) < 0)
            options.Forbid(b.key, "the older options layout has no such option");
        else if (options.Bool(b.key, b.def))
            bits |= 1u << b.bit;
    }
    int32_t scale = options.Int("scale", 100);
    uint32_t windowColour = options.Word("windowColour", 0xFFFFFF);
    int32_t colourDepth = options.Int("colourDepth", 0);
    int32_t resolution = options.Int("resolution", 0);
    int32_t frequency = options.Int("frequency", 0);
    int32_t vertexSync = options.Int("vertexSync", 0);
    int32_t priority = options.Int("priority", 0);
    bool loadAlpha = options.Bool("loadImageAlpha", true);

    std::vector<SConstant> constants;
    std::set<std::string> seen;
    CJsonArray list = options.Array("constants", false);
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject c = list.ObjectAt(i);
        SConstant k{c.RequireString("name"), c.RequireString("value")};
        c.Finish();
        // Checked before the name is looked at, so a name that could not be read is not reported
        // as empty or as a duplicate.
        if (ctx.Failed())
            return false;
        if (k.name.empty())
            return ctx.Fail(c.Field("name"), "must not be empty");
        if (!seen.insert(k.name).second)
            return ctx.Fail(c.Field("name"), "constant \"" + k.name + "\" is given twice");
        constants.push_back(k);
    }
    // From here on nothing returns false: all checks on options and constants lie before the first
    // write.
    if (!options.Finish())
        return false;

    // The values must be listed in the order of the members of SOptionWords.
    SOptionWords w{bits, scale, windowColour, colourDepth, resolution, frequency, vertexSync, priority, loadAlpha};
    if (older)
        PutOlderLayout(out, w);
    else
        PutNewerLayout(out, w);
    // The count is written even when there are no constants, in which case it is 0 and ends the
    // chunk's content.
    out.PutCount(static_cast<uint32_t>(constants.size()), "OPTN.constants.count"); // 60 (older: 140)
    for (size_t i = 0; i < constants.size(); ++i)
    {
        std::string field = "OPTN.constants[" + std::to_string(i) + "]";
        out.PutText(constants[i].name, field + ".name");
        out.PutText(constants[i].value, field + ".value");
    }
    return true;
}
