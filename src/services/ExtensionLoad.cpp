// The "EXTN" chunk reader: package records, their include files and the functions these
// declare. Every offset counts from the start of the data file and 0 marks an absent record or
// text. The chunk is outside input: each record, count and text is checked against the loaded
// file, and ids outside 0..65535 (the call tables are indexed by id) are refused.

#include "services/Extension.h"
#include "services/ExtensionRecords.h"

#include "core/Console.h"
#include "platform/DataFile.h"

#include <string>

namespace {

constexpr int MAX_FUNCTION_ID = 65535;
constexpr uint32_t PACKAGE_HEAD = 16;
constexpr uint32_t FILE_HEAD = 20;
constexpr uint32_t FUNCTION_HEAD = 24;

bool Refuse(const std::string& field, const char* what)
{
    rel_csol->Output("ERROR: EXTN chunk: %s %s\n", field.c_str(), what);
    return false;
}

// The text at a file offset: null for 0; false when a non-zero offset names no text inside
// the file.
bool ReadText(const uint8_t* at, const std::string& field, const char*& text)
{
    const uint32_t off = (uint32_t)WAD_Int(at);
    text = off ? WAD_Text(off) : nullptr;
    return !off || text || Refuse(field, "text lies outside the data file");
}

// The record at offset off with a head of head bytes and count words after it; false with the
// message when it does not lie inside the file.
const uint8_t* Record(uint32_t off, uint32_t head, const std::string& field)
{
    const uint8_t* p = WAD_At(off, head);
    if (!p)
        Refuse(field, "record lies outside the data file");
    return p;
}

bool Words(uint32_t off, int32_t count, const std::string& field)
{
    return count <= 0 || WAD_Span(off, (uint64_t)count * 4) || Refuse(field, "count runs past the end of the data file");
}

bool LoadFunction(CExtensionFunction& f, uint32_t off, const std::string& field)
{
    const uint8_t* p = Record(off, FUNCTION_HEAD, field);
    const char *name = nullptr, *external = nullptr;
    if (!p || !ReadText(p, field + ".name", name) || !ReadText(p + 16, field + ".externalName", external))
        return false;
    const int32_t id = WAD_Int(p + 4);
    if (id < 0 || id > MAX_FUNCTION_ID)
        return Refuse(field + ".id", ("out of range: " + std::to_string(id)).c_str());
    const int32_t argc = WAD_Int(p + 20);
    if (!Words(off + FUNCTION_HEAD, argc, field + ".args"))
        return false;
    f.SetName(name);
    f.SetId(id);
    f.SetKind(WAD_Int(p + 8));
    f.SetReturnType(WAD_Int(p + 12));
    f.SetExternalName(external);
    f.SetArgCount(argc);
    // Types beyond the 16th are not kept; the count stays as given.
    for (int32_t l = 0; l < argc && l < EXT_MAX_ARG_TYPES; ++l)
        f.SetArgType(l, WAD_Int(p + FUNCTION_HEAD + 4 * l));
    return true;
}

bool LoadFile(CExtensionFile& file, uint32_t off, const std::string& field)
{
    const uint8_t* p = Record(off, FILE_HEAD, field);
    const char *name = nullptr, *final = nullptr, *init = nullptr;
    // The final function's word comes before the init function's.
    if (!p || !ReadText(p, field + ".name", name) || !ReadText(p + 4, field + ".final", final)
        || !ReadText(p + 8, field + ".init", init))
        return false;
    const int32_t count = WAD_Int(p + 16);
    if (!Words(off + FILE_HEAD, count, field + ".functions"))
        return false;
    file.SetFileName(name);
    file.SetFunction_Final(final);
    file.SetFunction_Init(init);
    file.SetKind(WAD_Int(p + 12));
    file.SetCFunctions(count);
    for (int32_t k = 0; k < count; ++k) {
        const uint32_t fn = (uint32_t)WAD_Int(p + FILE_HEAD + 4 * k);
        if (fn && !LoadFunction(*file.GetFunction(k), fn, field + ".functions[" + std::to_string(k) + "]"))
            return false;
    }
    return true;
}

bool LoadPackage(CExtensionPackage& package, uint32_t off, const std::string& field)
{
    const uint8_t* p = Record(off, PACKAGE_HEAD, field);
    const char *folder = nullptr, *name = nullptr, *className = nullptr;
    if (!p || !ReadText(p, field + ".folder", folder) || !ReadText(p + 4, field + ".name", name)
        || !ReadText(p + 8, field + ".className", className))
        return false;
    const int32_t count = WAD_Int(p + 12);
    if (!Words(off + PACKAGE_HEAD, count, field + ".files"))
        return false;
    package.SetFolder(folder);
    package.SetName(name);
    package.SetClassName(className);
    package.SetCIncludes(count);
    for (int32_t j = 0; j < count; ++j) {
        const uint32_t file = (uint32_t)WAD_Int(p + PACKAGE_HEAD + 4 * j);
        if (file && !LoadFile(*package.GetIncludes(j), file, field + ".files[" + std::to_string(j) + "]"))
            return false;
    }
    return true;
}

} // namespace

bool Extension_Load(const uint8_t* body, int size, const uint8_t* base)
{
    g_ExtensionPackages.clear();
    int32_t count = 0;
    if (!WAD_SlotTable("EXTN", "package", body, size, base, count))
        return false;
    g_ExtensionPackages.resize((size_t)count);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (!off)
            continue;
        g_ExtensionPackages[(size_t)i] = std::make_unique<CExtensionPackage>();
        if (!LoadPackage(*g_ExtensionPackages[(size_t)i], off, "package[" + std::to_string(i) + "]")) {
            g_ExtensionPackages.clear();
            return false;
        }
    }
    return true;
}
