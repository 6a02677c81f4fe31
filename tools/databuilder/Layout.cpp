// Layout and fix-ups. The container is "FORM", the length of everything after the
// length word, then the chunks back to back; each chunk is its tag, its body size and
// the body. Bodies written by the chunk writers are multiples of 4 bytes, so every
// chunk and record starts 4-byte aligned; extra chunks are written as given (tests
// use them for odd sizes and unknown tags).
#include "Layout.h"

#include "BuildContext.h"
#include "ChunkBuffer.h"
#include "JsonReader.h"

#include <cstddef>
#include <cstring>
#include <set>

namespace
{
// The FORM tag and its length word, so the first chunk starts at offset 8 and the stored length is
// the file size minus 8.
constexpr uint32_t kFormHeadSize = 8;
constexpr uint32_t kChunkHeadSize = 8;
constexpr uint64_t kMaxFileSize = 0x7FFFFFFFu; // offsets are read as signed words too

// One chunk in file order. Either built or extra is set, and both point into the caller's data,
// which must stay in place until the layout is done.
struct SPlaced
{
    std::string tag;
    const CChunkBuffer* built = nullptr; // null for an extra chunk
    const SExtraChunk* extra = nullptr;
    uint32_t head = 0; // file offset of the tag
    // Bytes of the body alone, without the tag and size word.
    uint32_t size = 0;
};

// Writes low byte first whatever the host's byte order, so pos needs no alignment; 0x11223344 is
// stored as 44 33 22 11. All four bytes must lie inside out.
void Store32(std::vector<uint8_t>& out, uint32_t pos, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Load32(const std::vector<uint8_t>& out, uint32_t pos)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(out[pos + i]) << (8 * i);
    return v;
}

// Bytes above 0x7E are refused whether char is signed or not: a signed one turns negative and
// fails the lower bound.
bool IsTag(const std::string& tag)
{
    if (tag.size() != 4)
        return false;
    for (char c : tag)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Absolute file position of a label, or -1 when unbound.
int64_t Resolve(const CLabelTable& labels, const std::vector<int64_t>& bodyStart, int label)
{
    if (!labels.IsBound(label))
        return -1;
    // A label's position counts from its chunk's body, and bodyStart is indexed by the chunk's
    // index, not by its place in the file. A label at 12 in a body starting at 16 resolves to 28.
    const SLabel& l = labels.Get(label);
    return bodyStart[l.chunk] + l.pos;
}
} // namespace

bool DataBuilder_ReadExtraChunks(CBuildContext& ctx, std::vector<SExtraChunk>& extras)
{
    if (ctx.Section("extraChunks") == nullptr)
        return true;
    CJsonArray list(ctx, ctx.Section("extraChunks"), "extraChunks");
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject c = list.ObjectAt(i);
        SExtraChunk extra;
        extra.tag = c.RequireString("tag");
        extra.after = c.RequireString("after");
        std::string hex = c.String("hex", "");
        extra.field = list.ItemPath(i);
        // Has to follow the three reads, since it reports every field not asked for by then. A
        // missing "hex" is allowed and gives an empty body.
        if (!c.Finish())
            return false;
        if (!IsTag(extra.tag))
            return ctx.Fail(c.Field("tag"), "expected four printable ASCII characters");
        if (!JsonReader_ParseHex(hex, extra.body))
            return ctx.Fail(c.Field("hex"), "expected an even number of hex digits");
        extras.push_back(extra);
    }
    return !ctx.Failed();
}

bool DataBuilder_Layout(CBuildContext& ctx, const std::vector<const CChunkBuffer*>& chunks,
                        const std::vector<SExtraChunk>& extras, std::vector<uint8_t>& out,
                        SDataBuilderLayout* layout)
{
    std::vector<SPlaced> placed;
    for (const CChunkBuffer* c : chunks)
        placed.push_back({c->Tag(), c, nullptr, 0, static_cast<uint32_t>(c->Bytes().size())});
    for (const SExtraChunk& e : extras)
    {
        // The search runs from the end, so a repeated tag means its last chunk. Extras already
        // inserted are found too, so one extra can follow another. Two extras naming the same
        // anchor end up in reverse order, because the later one is put directly behind the anchor;
        // with "FORM", at stays 0.
        size_t at = 0;
        bool found = e.after == "FORM";
        for (size_t i = placed.size(); !found && i > 0; --i)
            if (placed[i - 1].tag == e.after)
            {
                at = i;
                found = true;
            }
        if (!found)
            return ctx.Fail(e.field + ".after", "no chunk \"" + e.after + "\" in the file");
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at),
                      SPlaced{e.tag, nullptr, &e, 0, static_cast<uint32_t>(e.body.size())});
    }

    // Positions: every body start, indexed by the built chunk's index.
    uint64_t pos = kFormHeadSize;
    std::vector<int64_t> bodyStart(chunks.size() + 1, 0);
    // Bodies of 4 and 12 bytes get heads at 8 and 20 and body starts at 16 and 28; the file is 40
    // bytes long and its FORM length is 32. All starts must be known before any fix-up, as a
    // reference may point to a later chunk.
    for (SPlaced& p : placed)
    {
        p.head = static_cast<uint32_t>(pos);
        // Only built chunks hold labels, so extras need no entry. The index must not exceed the
        // number of built chunks.
        if (p.built != nullptr)
            bodyStart[static_cast<size_t>(p.built->Index())] = static_cast<int64_t>(pos + kChunkHeadSize);
        pos += kChunkHeadSize + p.size;
        // Tested after each chunk, so the next head offset still fits the 32-bit cast above.
        if (pos > kMaxFileSize)
            return ctx.Fail("", "the data file would be larger than 2 GiB");
    }

    out.assign(static_cast<size_t>(pos), 0);
    std::memcpy(out.data(), "FORM", 4);
    Store32(out, 4, static_cast<uint32_t>(pos - kFormHeadSize));
    std::vector<SDataBuilderField> fields;
    fields.push_back({"FORM.length", 4, EDataField::Size});
    const CLabelTable& labels = ctx.Labels();
    for (const SPlaced& p : placed)
    {
        std::memcpy(&out[p.head], p.tag.data(), 4);
        Store32(out, p.head + 4, p.size);
        fields.push_back({p.tag + ".size", p.head + 4, EDataField::Size});
        uint32_t body = p.head + kChunkHeadSize;
        if (p.extra != nullptr)
        {
            if (!p.extra->body.empty())
                std::memcpy(&out[body], p.extra->body.data(), p.extra->body.size());
            continue;
        }
        if (!p.built->Bytes().empty())
            std::memcpy(&out[body], p.built->Bytes().data(), p.built->Bytes().size());
        // Runs after the body is copied, because the copy would overwrite the filled words.
        for (const SFixup& f : p.built->Fixups())
        {
            int64_t target = Resolve(labels, bodyStart, f.label);
            if (target < 0)
                return ctx.Fail(p.tag, "internal error: a reference was never placed");
            // A relative reference counts from the word that holds it: target 100, addend 4 and a
            // word at 60 give 44, where an absolute one gives 104. Negative distances are stored
            // in two's complement.
            int64_t value = target + f.addend - (f.relative ? static_cast<int64_t>(body + f.pos) : 0);
            Store32(out, body + f.pos, static_cast<uint32_t>(value));
        }
        for (const SChunkField& f : p.built->Fields())
            fields.push_back({f.name, body + f.pos, f.kind});
    }

    // Reference chains: patch operand words inside the code chunk.
    std::set<int64_t> patched;
    // Needs every body in place, since a patch reads the existing word back and changes only part
    // of it.
    for (const SDeferredPatch& patch : ctx.Patches())
    {
        int64_t target = Resolve(labels, bodyStart, patch.target);
        if (target < 0)
            return ctx.Fail(patch.field, "internal error: the referenced code was never placed");
        target += patch.targetAddend;
        if (target < 0 || target + 4 > static_cast<int64_t>(out.size()))
            return ctx.Fail(patch.field, "internal error: reference outside the file");
        // Keyed by the final file offset, so two patches that reach one word through different
        // labels still collide. The second would replace the first one's distance.
        if (!patched.insert(target).second)
            return ctx.Fail(patch.field, "this operand is already part of another reference chain");
        // A negative label number means no label on that side; its base is 0 and only the addend
        // counts.
        int64_t to = patch.to >= 0 ? Resolve(labels, bodyStart, patch.to) : 0;
        int64_t from = patch.from >= 0 ? Resolve(labels, bodyStart, patch.from) : 0;
        int64_t diff = (to + patch.toAddend) - (from + patch.fromAddend);
        int bits = 0;
        for (uint32_t m = patch.mask; m != 0; m >>= 1)
            bits += static_cast<int>(m & 1u);
        // The operand is signed: a mask of 0x00FFFFFF has 24 bits and takes -8388608 to 8388607.
        // The mask must be non-zero and start at bit 0 without gaps, as the distance is not
        // shifted into place.
        int64_t limit = int64_t(1) << (bits - 1);
        if (diff < -limit || diff >= limit)
            return ctx.Fail(patch.field, "the distance to the next reference does not fit the operand");
        uint32_t word = Load32(out, static_cast<uint32_t>(target));
        // Bits outside the mask survive: 0xAB000000 with distance -4 and mask 0x00FFFFFF becomes
        // 0xABFFFFFC.
        word = (word & ~patch.mask) | (static_cast<uint32_t>(diff) & patch.mask);
        Store32(out, static_cast<uint32_t>(target), word);
    }

    // Reached only on success, so a failed layout leaves the caller's map as it was, though out
    // may already be partly filled.
    if (layout != nullptr)
    {
        layout->chunks.clear();
        for (const SPlaced& p : placed)
            layout->chunks.push_back({p.tag, p.head, p.size});
        layout->fields = std::move(fields);
    }
    return true;
}
