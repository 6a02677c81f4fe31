// Code chunk "CODE" for the bytecode mode: a list of code entries and their bytecode.
// Format 15: entry {name, length, locals | arguments << 16, offset of the bytecode
// counted from that very word, shared flag}; an entry may share (a tail of) an
// earlier entry's bytecode. Format 14: entry {name, length} with the bytecode inline.
// The bytecode words are written as given, except the operand words that reference
// chains (variables, functions) fill in at layout time.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "ReferenceChain.h"

#include <string>
#include <vector>

namespace
{
constexpr uint32_t kEntryRelativeOffsetAt = 12; // format 15: the bytecode offset's own position

struct SCodeEntry
{
    std::string name;
    int32_t locals = 0, arguments = 0;
    std::vector<uint32_t> words;
    int32_t sharesWith = -1;
    uint32_t offset = 0; // into the shared bytecode, bytes
};

bool ReadEntry(CBuildContext& ctx, CJsonObject& e, int index, const std::vector<SCodeEntry>& earlier, SCodeEntry& entry)
{
    bool v15 = ctx.FormatVersion() >= 15;
    entry.name = e.RequireString("name");
    // The source text and the line table go to the debug side file (DebugSideFile.cpp).
    e.String("source", "");
    CJsonArray lines = e.Array("lines", false);
    for (int i = 0; i < lines.Size() && !ctx.Failed(); ++i)
    {
        CJsonArray pair(ctx, lines.At(i), lines.ItemPath(i));
        if (pair.Size() != 2)
            return ctx.Fail(lines.ItemPath(i), "must be [code offset, source position]");
        pair.IntAt(0, 0);
        pair.IntAt(1, 0);
    }
    if (v15)
    {
        entry.locals = e.Int("locals", 0, 0, 0xFFFF);
        entry.arguments = e.Int("arguments", 0, 0, 0xFFFF);
    }
    else
    {
        e.Forbid("locals", "not stored at format version 14");
        e.Forbid("arguments", "not stored at format version 14");
        e.Forbid("sharesWith", "entries cannot share bytecode at format version 14");
    }
    if (v15 && e.Has("sharesWith"))
    {
        e.Forbid("bytecode", "an entry that shares bytecode has none of its own");
        entry.sharesWith = e.RequireInt("sharesWith", 0);
        if (!ctx.Failed() && (entry.sharesWith >= index || earlier[entry.sharesWith].sharesWith >= 0))
            return ctx.Fail(e.Field("sharesWith"), "must name an earlier entry with bytecode of its own");
        entry.offset = static_cast<uint32_t>(e.Int("offset", 0, 0));
        if (!ctx.Failed() && (entry.offset % 4 != 0 || entry.offset > earlier[entry.sharesWith].words.size() * 4))
            return ctx.Fail(e.Field("offset"), "must be a multiple of 4 inside the shared bytecode");
    }
    else
    {
        e.Forbid("offset", "only for an entry that shares bytecode");
        CJsonArray words = e.Array("bytecode", true);
        for (int i = 0; i < words.Size() && !ctx.Failed(); ++i)
            entry.words.push_back(words.WordAt(i));
    }
    return e.Finish();
}
} // namespace

bool DataBuilder_WriteCODE(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("code"), "code");
    std::vector<SCodeEntry> entries;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject e = list.ObjectAt(i); // no empty slots: the runner reads every listed entry
        SCodeEntry entry;
        ReadEntry(ctx, e, i, entries, entry);
        entries.push_back(entry);
    }
    if (ctx.Failed())
        return false;

    bool v15 = ctx.FormatVersion() >= 15;
    std::vector<int> records = out.PutOffsetList(entries.size(), "CODE");
    std::vector<int> blobs;
    for (size_t i = 0; i < entries.size(); ++i)
        blobs.push_back(ctx.Labels().New());
    std::vector<SCodeEntryInfo>& infos = ctx.Shared<SCodeEntries>().entries;
    infos.assign(entries.size(), SCodeEntryInfo());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const SCodeEntry& e = entries[i];
        std::string field = "CODE[" + std::to_string(i) + "]";
        SCodeEntryInfo& info = infos[i];
        if (e.sharesWith >= 0)
        {
            info.bytecodeLabel = blobs[e.sharesWith];
            info.addend = e.offset;
            info.length = static_cast<uint32_t>(entries[e.sharesWith].words.size() * 4) - e.offset;
        }
        else
        {
            info.bytecodeLabel = blobs[i];
            info.length = static_cast<uint32_t>(e.words.size() * 4);
        }
        out.Bind(records[i]);
        out.PutText(e.name, field + ".name");
        out.PutCount(info.length, field + ".length");
        if (!v15)
        {
            out.Bind(blobs[i]);
            for (uint32_t w : e.words)
                out.Put32(w);
            continue;
        }
        out.Put32(static_cast<uint32_t>(e.locals) | (static_cast<uint32_t>(e.arguments) << 16));
        static_assert(kEntryRelativeOffsetAt == 12, "the relative offset is the entry's fourth word");
        out.PutRelative(info.bytecodeLabel, static_cast<int32_t>(info.addend), field + ".bytecode");
        out.Put32(e.sharesWith >= 0 ? 1 : 0);
    }
    if (v15)
    {
        // Bytecode after all entries, in entry order.
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].sharesWith >= 0)
                continue;
            out.Bind(blobs[i]);
            for (uint32_t w : entries[i].words)
                out.Put32(w);
        }
    }
    return true;
}
