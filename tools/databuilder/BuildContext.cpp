// Shared build state. The first error wins: every later read returns a default, so
// a writer that meets a bad field simply carries on to its end without crashing, and
// the build reports that first error.
#include "BuildContext.h"

#include "JsonReader.h"

#include <json-c/json.h>

#include <cstdio>

// Holds what the chunk writers of one build share and answers their questions about the
// description. ReadFormat should run before anyone asks for the format settings, which otherwise
// keep their defaults. The section lookups build on Section, and the code index check builds on
// them. Failures go through Fail, whose constant false lets a check report and return in one
// statement.
CBuildContext::CBuildContext(json_object* root, const std::string& baseDir)
    : m_root(root), m_baseDir(baseDir), m_strings(m_labels)
{
}

bool CBuildContext::Fail(const std::string& field, const std::string& message)
{
    if (m_error.empty())
        m_error = field.empty() ? message : field + ": " + message;
    return false;
}

void CBuildContext::Warn(const std::string& field, const std::string& message)
{
    m_warnings.push_back(field + ": " + message);
}

bool CBuildContext::ReadFormat()
{
    json_object* header = Section("header");
    // Without a usable header the defaults stand, and the options are not read either.
    if (header == nullptr || !json_object_is_type(header, json_type_object))
        return true; // the header writer reports it
    CJsonObject h(*this, header, "header");
    m_version = h.Int("formatVersion", 15, kOldestFormatVersion, 15);
    m_newFormat = h.Bool("newFormat", true);
    json_object* options = Section("options");
    if (options != nullptr && json_object_is_type(options, json_type_object))
        m_newAudio = CJsonObject(*this, options, "options").Bool("newAudio", false);
    // This is false for an error recorded before the call as well.
    return !Failed();
}

// The object is borrowed from the description, so callers must not release it. json-c stores a
// JSON null as a null pointer, so a key set to null looks absent.
json_object* CBuildContext::Section(const char* key) const
{
    json_object* value = nullptr;
    if (m_root == nullptr || !json_object_object_get_ex(m_root, key, &value))
        return nullptr;
    return value;
}

int CBuildContext::SectionLength(const char* key) const
{
    json_object* value = Section(key);
    if (value == nullptr || !json_object_is_type(value, json_type_array))
        return 0;
    return static_cast<int>(json_object_array_length(value));
}

// For [a, null, b], indices 0 and 2 are used, while 1 and 3 are not. The range check also proves
// that the section is an array before it is indexed.
bool CBuildContext::SectionSlotUsed(const char* key, int64_t index) const
{
    if (index < 0 || index >= SectionLength(key))
        return false;
    json_object* item = json_object_array_get_idx(Section(key), static_cast<size_t>(index));
    return item != nullptr && !json_object_is_type(item, json_type_null);
}

bool CBuildContext::CheckCodeIndex(const std::string& field, int64_t index, bool allowNone)
{
    if (index < (allowNone ? -1 : 0))
        return Fail(field, allowNone ? "must be -1 (none) or a code index" : "must be a code index (0 or more)");
    // With 3 entries, 0 to 2 pass and 3 fails. Null entries count too, and without a "code"
    // section there is no upper limit.
    if (index >= 0 && Section("code") != nullptr && index >= SectionLength("code"))
        return Fail(field, "code index " + std::to_string(index) + " is not in \"code\" (" +
                               std::to_string(SectionLength("code")) + " entries)");
    return true;
}

void CBuildContext::NoteInstanceId(int32_t id)
{
    if (id > m_maxInstanceId)
        m_maxInstanceId = id;
}

void CBuildContext::NoteTileId(int32_t id)
{
    if (id > m_maxTileId)
        m_maxTileId = id;
}

std::vector<uint8_t> DataBuilder_ReadFile(const std::string& path, bool& ok)
{
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ok = f != nullptr;
    if (!ok)
        return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // A read error also ends the loop, so it is told apart from the end of the file here, before
    // the stream is closed. An empty file gives ok with no bytes.
    ok = std::ferror(f) == 0;
    std::fclose(f);
    return bytes;
}
