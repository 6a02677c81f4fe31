// The builder's entry points: parse the description strictly, refuse unknown
// top-level sections, run the chunk writers phase by phase (so the header can see
// the placed instance ids and the text pool sees every text), then lay the file out.
#include "DataBuilder.h"

#include "BuildContext.h"
#include "ChunkBuffer.h"
#include "ChunkWriters.h"
#include "JsonReader.h"
#include "Layout.h"
#include "chunks/VectorSprite.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Turns a JSON description into output bytes and writes them to disk. BuildFromText is the common
// frame for the game file, the audio groups and the vector sprite: it parses the text, makes a
// context over the tree, runs the step handed to it and reports the context's error. Build is that
// step for the game file, and its order matters because later writers can use what earlier ones
// left in the context. DataBuilder_BuildFile chains these with the debug side file, whose builder
// parses the text by itself.
constexpr const char* kExtraChunksSection = "extraChunks";

// Parses the whole text as one JSON value; trailing text is an error.
json_object* ParseJson(const char* text, std::string& error)
{
    size_t length = std::strlen(text);
    json_tokener* tok = json_tokener_new();
    if (tok == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    json_tokener_set_flags(tok, JSON_TOKENER_STRICT);
    json_object* root = json_tokener_parse_ex(tok, text, static_cast<int>(length));
    json_tokener_error err = json_tokener_get_error(tok);
    // The error and the stop position belong to the tokener, so both are fetched before it is
    // freed.
    size_t end = json_tokener_get_parse_end(tok);
    json_tokener_free(tok);
    if (err == json_tokener_success)
    {
        while (end < length && (text[end] == ' ' || text[end] == '\t' || text[end] == '\r' || text[end] == '\n'))
            ++end;
        std::string duplicate;
        // json-c keeps just the last value of a repeated key, so the tree cannot show the repeat
        // and the text itself is scanned, once the parser has accepted it to its end.
        if (end == length && JsonReader_FindDuplicateKey(text, duplicate))
        {
            json_object_put(root);
            error = duplicate + ": given twice";
            return nullptr;
        }
        if (end == length)
            return root;
        json_object_put(root);
        err = json_tokener_error_parse_unexpected;
    }
    int line = 1, column = 1;
    for (size_t i = 0; i < end && i < length; ++i)
    {
        if (text[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
    }
    // json_tokener_continue is no error to json-c but a request for more input, and there is none,
    // so it gets its own wording.
    const char* what = err == json_tokener_continue ? "unexpected end of text" : json_tokener_error_desc(err);
    error = "JSON syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return nullptr;
}

// Every top-level key must be some writer's section or the extra chunks.
bool CheckSections(CBuildContext& ctx, json_object* root, const SChunkWriter* writers, int count)
{
    if (!json_object_is_type(root, json_type_object))
        return ctx.Fail("description", "expected a JSON object");
    json_object_object_foreach(root, key, value)
    {
        bool known = std::strcmp(key, kExtraChunksSection) == 0;
        for (int i = 0; i < count && !known; ++i)
            known = writers[i].section != nullptr && std::strcmp(key, writers[i].section) == 0;
        if (!known)
            return ctx.Fail(key, "unknown section");
        if (value == nullptr)
            return ctx.Fail(key, "must not be null (leave the section out instead)");
    }
    return true;
}

bool Build(CBuildContext& ctx, json_object* root, std::vector<uint8_t>& out, SDataBuilderLayout* layout)
{
    int count = 0;
    const SChunkWriter* writers = DataBuilder_ChunkWriters(count);
    if (!CheckSections(ctx, root, writers, count) || !ctx.ReadFormat())
        return false;
    // Every prepare hook runs before the first write, in table order, even for a writer whose
    // chunk will not be written.
    for (int i = 0; i < count; ++i)
        if (writers[i].prepare != nullptr && !writers[i].prepare(ctx))
            return false;

    // One slot per table entry, null where no chunk is written. The buffers stay owned here until
    // the layout is done, as fileOrder only borrows them.
    std::vector<std::unique_ptr<CChunkBuffer>> built(static_cast<size_t>(count));
    // Counts buffers in the order they are written, not in file order. If table entry 0 has phase
    // 1 and entry 1 has phase 0, entry 1 gets index 0 and entry 0 gets index 1, yet entry 0 comes
    // first in fileOrder.
    int index = 0;
    for (int phase = 0; phase < kPhaseCount; ++phase)
    {
        for (int i = 0; i < count; ++i)
        {
            const SChunkWriter& w = writers[i];
            // A chunk is written if it is always due, its section is given, or its wanted hook
            // asks for it. The hook is called only in the writer's own phase, so it can go by what
            // earlier phases recorded.
            const bool present = w.always || (w.section != nullptr && ctx.Section(w.section) != nullptr);
            if (w.phase != phase || !(present || (w.wanted != nullptr && w.wanted(ctx))))
                continue;
            built[i] = std::make_unique<CChunkBuffer>(ctx.Labels(), ctx.Strings(), index++, w.tag);
            // Failed() is checked too because the readers hand back defaults after an error, so a
            // writer can reach its end and return true.
            if (!w.write(ctx, *built[i]) || ctx.Failed())
                return ctx.Fail("", "failed"); // keeps the writer's error
            built[i]->Align4();
        }
    }

    std::vector<SExtraChunk> extras;
    if (!DataBuilder_ReadExtraChunks(ctx, extras))
        return false;
    std::vector<const CChunkBuffer*> fileOrder;
    for (int i = 0; i < count; ++i)
        if (built[i])
            fileOrder.push_back(built[i].get());
    return DataBuilder_Layout(ctx, fileOrder, extras, out, layout);
}

// Parses the description and runs build(ctx, root) on it; on failure out is emptied and error
// holds the first error. warnings (optional) receives the build's warnings.
template <class F>
bool BuildFromText(const char* jsonText, const char* baseDir, std::vector<uint8_t>& out, std::string& error, F build,
                   std::vector<std::string>* warnings = nullptr)
{
    if (warnings != nullptr)
        warnings->clear();
    out.clear();
    error.clear();
    if (jsonText == nullptr)
    {
        error = "no description given";
        return false;
    }
    json_object* root = ParseJson(jsonText, error);
    if (root == nullptr)
        return false;
    CBuildContext ctx(root, baseDir != nullptr ? baseDir : ".");
    const bool ok = build(ctx, root) && !ctx.Failed();
    // From here on the tree may be gone, so ctx is used only for its warnings and error; build
    // must keep no pointer into it.
    json_object_put(root);
    if (warnings != nullptr)
        *warnings = ctx.Warnings();
    if (!ok)
    {
        out.clear();
        error = ctx.Error();
    }
    return ok;
}
} // namespace

bool DataBuilder_Build(const char* jsonText, const char* baseDir, std::vector<uint8_t>& out, std::string& error,
                       SDataBuilderLayout* layout, std::vector<std::string>* warnings)
{
    // Reset before the build, since a missing or malformed text returns before Build ever sees
    // layout.
    if (layout != nullptr)
        *layout = SDataBuilderLayout();
    const bool ok = BuildFromText(
        jsonText, baseDir, out, error,
        [&](CBuildContext& ctx, json_object* root) { return Build(ctx, root, out, layout); }, warnings);
    if (!ok && layout != nullptr)
        *layout = SDataBuilderLayout();
    return ok;
}

namespace
{
// Reads the description text at jsonPath; false with error set when it cannot.
bool ReadDescription(const char* jsonPath, std::string& text, std::string& error)
{
    std::FILE* in = std::fopen(jsonPath, "rb");
    if (in == nullptr)
    {
        error = std::string("cannot open ") + jsonPath;
        return false;
    }
    char chunk[65536];
    size_t n;
    // Text is appended, so the caller passes an empty string. A read of 0 bytes means either the
    // end or an error, which ferror below tells apart.
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        text.append(chunk, n);
    bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (readError)
    {
        error = std::string("cannot read ") + jsonPath;
        return false;
    }
    // The text is passed on as a C string, so a NUL inside would silently cut off what follows.
    if (text.find('\0') != std::string::npos)
    {
        error = std::string(jsonPath) + ": not a text file";
        return false;
    }
    return true;
}

// Reads the description at jsonPath, builds it with build (a builder of bytes from a description
// text and its folder, as DataBuilder_Build) and writes outPath.
template <class F>
bool BuildFile(F build, const char* jsonPath, const char* outPath, std::string& error)
{
    std::string text;
    if (!ReadDescription(jsonPath, text, error))
        return false;

    // The folder of the description: "game/a.json" gives "game", "/a.json" gives "/" and "a.json"
    // gives ".".
    std::string path(jsonPath);
    size_t slash = path.find_last_of('/');
    std::string baseDir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::vector<uint8_t> bytes;
    if (!build(text.c_str(), baseDir.c_str(), bytes, error))
    {
        error = std::string(jsonPath) + ": " + error;
        return false;
    }

    // Write beside the target and rename, so a failed write never leaves half a file.
    std::string temp = std::string(outPath) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
    {
        error = "cannot write " + temp;
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes the last buffered bytes, so its result counts as well; it stands first so
    // that the file is closed even after a short write.
    written = (std::fclose(f) == 0) && written;
    if (!written || std::rename(temp.c_str(), outPath) != 0)
    {
        std::remove(temp.c_str());
        error = std::string("cannot write ") + outPath;
        return false;
    }
    return true;
}

// The folder of a path, with its trailing slash ("" for a bare name).
std::string FolderOf(const char* path)
{
    const std::string p(path);
    const size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? "" : p.substr(0, slash + 1);
}
} // namespace

bool DataBuilder_BuildAudioGroups(const char* jsonText, const char* baseDir, std::vector<std::vector<uint8_t>>& files,
                                  std::string& error)
{
    files.clear();
    std::vector<uint8_t> unused;
    return BuildFromText(jsonText, baseDir, unused, error, [&](CBuildContext& ctx, json_object* root) {
        CJsonArray groups(ctx, ctx.Section("audioGroups"), "audioGroups");
        // Sized for every entry so that files[k] belongs to group k; entry 0 and groups without a
        // list keep an empty slot.
        files.resize(static_cast<size_t>(groups.Size()));
        for (int k = 1; k < groups.Size() && !ctx.Failed(); ++k)
        {
            json_object* audio = nullptr;
            if (!json_object_object_get_ex(groups.At(k), "audio", &audio) || audio == nullptr)
                continue;
            // The group's list read as the "audio" section of a file of its own.
            json_object* groupRoot = json_object_new_object();
            // json_object_object_add takes over a reference, so json_object_get adds one first.
            // Without it, freeing groupRoot would free the list while the outer tree still holds
            // it.
            json_object_object_add(groupRoot, "audio", json_object_get(audio));
            CBuildContext groupCtx(groupRoot, ctx.BaseDir());
            CChunkBuffer chunk(groupCtx.Labels(), groupCtx.Strings(), 0, "AUDO");
            const bool ok = DataBuilder_WriteAUDO(groupCtx, chunk) && !groupCtx.Failed() &&
                            (chunk.Align4(), DataBuilder_Layout(groupCtx, {&chunk}, {}, files[k], nullptr));
            if (!ok)
                ctx.Fail("audioGroups[" + std::to_string(k) + "].audio", groupCtx.Error());
            json_object_put(groupRoot);
        }
        (void)root;
        return !ctx.Failed();
    });
}

bool DataBuilder_BuildFile(const char* jsonPath, const char* outPath, std::string& error,
                           std::vector<std::string>* warnings)
{
    auto buildGame = [warnings](const char* text, const char* dir, std::vector<uint8_t>& out, std::string& e) {
        return DataBuilder_Build(text, dir, out, e, nullptr, warnings);
    };
    if (!BuildFile(buildGame, jsonPath, outPath, error))
        return false;
    std::string text;
    if (!ReadDescription(jsonPath, text, error))
        return false;
    const std::string folder = FolderOf(jsonPath);
    std::vector<std::vector<uint8_t>> groups;
    if (!DataBuilder_BuildAudioGroups(text.c_str(), folder.empty() ? "." : folder.c_str(), groups, error))
        return false;
    auto write = [&error](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool written = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        written = f != nullptr && std::fclose(f) == 0 && written;
        if (!written)
            error = "cannot write " + path;
        return written;
    };
    for (size_t k = 1; k < groups.size(); ++k)
        if (!groups[k].empty() && !write(FolderOf(outPath) + "audiogroup" + std::to_string(k) + ".dat", groups[k]))
            return false;
    // The debug side file lies beside the data file under its name with ".kzdebug" in place
    // of the extension, where the runner looks for it.
    std::vector<uint8_t> side;
    if (!DataBuilder_BuildDebugFile(text.c_str(), side, error))
        return false;
    std::string sidePath(outPath);
    const size_t slash = sidePath.find_last_of('/');
    const size_t dot = sidePath.rfind('.');
    // With a folder in the path, the dot must lie past the first character of the file name:
    // "out/game.bin" (slash 3, dot 8) becomes "out/game", while "out.d/game" (slash 5, dot 3) and
    // "out/.game" (slash 3, dot 4) stay whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        sidePath.erase(dot);
    // An empty side file means there was nothing to record, which counts as success and writes no
    // file.
    return side.empty() || write(sidePath + ".kzdebug", side);
}

bool DataBuilder_BuildVectorSprite(const char* jsonText, const char* baseDir, std::vector<uint8_t>& out,
                                   std::string& error)
{
    return BuildFromText(jsonText, baseDir, out, error, [&](CBuildContext& ctx, json_object* root) {
        CJsonObject o(ctx, root, "");
        // DataBuilder_ReadVector takes this as well, but only the bytes are wanted here.
        SVectorFacts facts;
        return DataBuilder_ReadVector(ctx, o, out, facts);
    });
}

bool DataBuilder_BuildVectorFile(const char* jsonPath, const char* outPath, std::string& error)
{
    return BuildFile(DataBuilder_BuildVectorSprite, jsonPath, outPath, error);
}

// The result points into layout.fields and is good only while that vector is left unchanged. The
// search is linear and takes the first match.
const SDataBuilderField* DataBuilder_FindField(const SDataBuilderLayout& layout, const std::string& name)
{
    for (const SDataBuilderField& f : layout.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

const SDataBuilderChunk* DataBuilder_FindChunk(const SDataBuilderLayout& layout, const std::string& tag)
{
    for (const SDataBuilderChunk& c : layout.chunks)
        if (c.tag == tag)
            return &c;
    return nullptr;
}
