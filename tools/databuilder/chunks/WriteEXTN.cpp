// Extensions chunk "EXTN": per package {folder, name, class name, include files}, per include
// file {name, final function, init function, kind, functions}, per function {name, id, kind,
// return type, external name, argument types}. A null entry leaves its offset 0; an absent text
// is written as offset 0 (a null text). Ids and kinds are written as given, so fixtures can hold
// what the runner must refuse.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "JsonReader.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
// Reads the whole section into memory first and writes only once no failure is recorded, so a bad
// description puts nothing into the chunk from here. At each of the three levels an empty optional
// keeps a null entry's place, which lets the reading side and the writing side share one index.
// Writing goes top down: a list puts its offsets and returns one label per slot, then each record
// that exists is bound to its label before its fields go out.
typedef std::optional<std::string> OText;

struct SFunction
{
    OText name, external;
    // ReadFunction passes the same 12 and 2 as fallbacks and overwrites these, so a changed
    // default has to change in both places.
    int32_t id = 0, kind = 12, returnType = 2;
    std::vector<int32_t> args;
};

struct SFile
{
    OText name, final, init;
    int32_t kind = 1;
    std::vector<std::optional<SFunction>> functions;
};

struct SPackage
{
    OText folder, name, className;
    std::vector<std::optional<SFile>> files;
};

// Keeps an absent key apart from an empty text: no key gives nullopt, while a key holding "" gives
// a present, empty string that PutText still writes as a text.
OText Text(CJsonObject& o, const char* key)
{
    if (!o.Has(key))
        return std::nullopt;
    return o.String(key, "");
}

void PutText(CChunkBuffer& out, const OText& text, const std::string& field)
{
    if (text)
        out.PutText(*text, field);
    else
        out.PutNullOffset(field);
}

// Takes the object by value so that callers can pass the result of ObjectAt directly. After a
// failure it still returns a partly filled function; the failure stays in ctx, and
// DataBuilder_WriteEXTN stops on it before writing.
SFunction ReadFunction(CBuildContext& ctx, CJsonObject f)
{
    SFunction fn;
    fn.name = Text(f, "name");
    fn.id = f.RequireInt("id");
    fn.kind = f.Int("kind", 12);
    fn.returnType = f.Int("returnType", 2);
    fn.external = Text(f, "externalName");
    CJsonArray args = f.Array("args", false);
    for (int l = 0; l < args.Size() && !ctx.Failed(); ++l)
        fn.args.push_back(args.IntAt(l));
    f.Finish();
    return fn;
}

SFile ReadFile(CBuildContext& ctx, CJsonObject f)
{
    SFile file;
    file.name = Text(f, "name");
    file.final = Text(f, "final");
    file.init = Text(f, "init");
    file.kind = f.Int("kind", 1);
    CJsonArray functions = f.Array("functions", false);
    // A null still adds an element: [f, null, g] gives three, so g keeps index 2. The explicit
    // std::optional gives both branches of the conditional a common type.
    for (int k = 0; k < functions.Size() && !ctx.Failed(); ++k)
        file.functions.push_back(functions.IsNull(k) ? std::nullopt
                                                     : std::optional(ReadFunction(ctx, functions.ObjectAt(k))));
    f.Finish();
    return file;
}

// Gives one flag per slot, in order: {A, empty, B} becomes {true, false, true}. The labels made
// from it can therefore be indexed like the items.
template <typename T>
std::vector<bool> Present(const std::vector<std::optional<T>>& items)
{
    std::vector<bool> present;
    for (const auto& item : items)
        present.push_back(item.has_value());
    return present;
}
} // namespace

bool DataBuilder_WriteEXTN(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("extensions"), "extensions");
    std::vector<std::optional<SPackage>> packages;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
        {
            // Holds the slot, so later packages keep their index in the list.
            packages.emplace_back();
            continue;
        }
        CJsonObject p = list.ObjectAt(i);
        SPackage package;
        for (const char* key : {"name", "className"})
            p.Unused(key, "nothing sets it in its place");
        package.folder = Text(p, "folder");
        package.name = Text(p, "name");
        package.className = Text(p, "className");
        CJsonArray files = p.Array("files", false);
        for (int j = 0; j < files.Size() && !ctx.Failed(); ++j)
            package.files.push_back(files.IsNull(j) ? std::nullopt : std::optional(ReadFile(ctx, files.ObjectAt(j))));
        p.Finish();
        packages.push_back(std::move(package));
    }
    // The readers return values, not success, so this is the one check that keeps partial packages
    // from being written.
    if (ctx.Failed())
        return false;

    std::vector<int> records = out.PutOffsetList(Present(packages), "EXTN");
    for (size_t i = 0; i < packages.size(); ++i)
    {
        if (!packages[i])
            continue;
        const SPackage& package = *packages[i];
        const std::string field = "EXTN[" + std::to_string(i) + "]";
        out.Bind(records[i]);
        PutText(out, package.folder, field + ".folder");
        PutText(out, package.name, field + ".name");
        PutText(out, package.className, field + ".className");
        // The file list closes the package record, so the file records can follow it. Output is
        // depth first: all files and functions of one package precede the next package's record.
        std::vector<int> fileLabels = out.PutOffsetList(Present(package.files), field + ".files");
        for (size_t j = 0; j < package.files.size(); ++j)
        {
            if (!package.files[j])
                continue;
            const SFile& file = *package.files[j];
            const std::string ffield = field + ".files[" + std::to_string(j) + "]";
            out.Bind(fileLabels[j]);
            PutText(out, file.name, ffield + ".name");
            PutText(out, file.final, ffield + ".final");
            PutText(out, file.init, ffield + ".init");
            out.PutS32(file.kind);
            // Closes the file record in the same way, with its function records straight after.
            std::vector<int> fnLabels = out.PutOffsetList(Present(file.functions), ffield + ".functions");
            for (size_t k = 0; k < file.functions.size(); ++k)
            {
                if (!file.functions[k])
                    continue;
                const SFunction& fn = *file.functions[k];
                const std::string nfield = ffield + ".functions[" + std::to_string(k) + "]";
                out.Bind(fnLabels[k]);
                PutText(out, fn.name, nfield + ".name");
                out.PutIndex(fn.id, nfield + ".id");
                out.PutS32(fn.kind);
                out.PutS32(fn.returnType);
                PutText(out, fn.external, nfield + ".externalName");
                // Argument types follow their count inline, without offsets: args [1, 2] puts 2,
                // 1, 2.
                out.PutCount(static_cast<uint32_t>(fn.args.size()), nfield + ".args.count");
                for (int32_t type : fn.args)
                    out.PutS32(type);
            }
        }
    }
    return true;
}
