// State shared by the chunk writers of one build: the description, the format
// version, labels and the text pool, the first error, the warnings, and the few facts one writer
// leaves for another (placed instance ids, state shared by a group of writers,
// patches into bytecode).
#pragma once

#include "ChunkBuffer.h"
#include "StringPool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

struct json_object;

// The oldest format version written: the object and room records are those of version 9 and
// above; the header grows field by field up to version 14.
constexpr int kOldestFormatVersion = 9;

// A patch into a word of another chunk, applied at layout time: the bits under mask
// of the word at target + targetAddend receive (to + toAddend) - (from + fromAddend),
// where a label of -1 counts as 0. Used for the reference chains through bytecode.
struct SDeferredPatch
{
    int target = -1;
    int64_t targetAddend = 0;
    uint32_t mask = 0xFFFFFFFFu;
    int from = -1;
    int64_t fromAddend = 0;
    int to = -1;
    int64_t toAddend = 0;
    std::string field;
};

class CBuildContext
{
public:
    CBuildContext(json_object* root, const std::string& baseDir);

    // Records the first error as "field: message"; always returns false.
    bool Fail(const std::string& field, const std::string& message);
    // True once an error was recorded.
    bool Failed() const { return !m_error.empty(); }
    // The first error.
    const std::string& Error() const { return m_error; }
    // Records a warning "field: message"; the build goes on.
    void Warn(const std::string& field, const std::string& message);
    // The warnings in the order they were given.
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // Reads the format settings from the header section; false on a bad value.
    bool ReadFormat();
    // Format version written in the header (9 to 15).
    int FormatVersion() const { return m_version; }
    // True when the file is written in the new format (header word 11 = 2).
    bool NewFormat() const { return m_newFormat; }
    // True when the options turn the newer audio engine on (options.newAudio).
    bool NewAudio() const { return m_newAudio; }

    // A top-level section of the description, or null when absent.
    json_object* Section(const char* key) const;
    // Length of an array section, 0 when absent or not an array.
    int SectionLength(const char* key) const;
    // True when an array section has a non-null element at index.
    bool SectionSlotUsed(const char* key, int64_t index) const;
    // Folder that files named in the description are relative to.
    const std::string& BaseDir() const { return m_baseDir; }

    CLabelTable& Labels() { return m_labels; }
    CStringPool& Strings() { return m_strings; }

    // Checks a code index: -1 only when allowNone, never below; below the number of
    // bytecode entries when the description has a "code" section.
    bool CheckCodeIndex(const std::string& field, int64_t index, bool allowNone);

    // State that a group of writers shares (e.g. the bytecode entries for the
    // reference chains, or texture-page entries for sprites and texture pages),
    // created empty on first use. T is declared by the writers that share it.
    template <class T>
    T& Shared()
    {
        std::shared_ptr<void>& slot = m_shared[std::type_index(typeid(T))];
        if (!slot)
            slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    // Queues a patch into another chunk.
    void AddPatch(const SDeferredPatch& patch) { m_patches.push_back(patch); }
    const std::vector<SDeferredPatch>& Patches() const { return m_patches; }

    // Largest placed instance id and tile id, kept by the room writer (0 when none).
    int32_t MaxInstanceId() const { return m_maxInstanceId; }
    int32_t MaxTileId() const { return m_maxTileId; }
    void NoteInstanceId(int32_t id);
    void NoteTileId(int32_t id);

private:
    json_object* m_root;
    std::string m_baseDir;
    std::string m_error;
    std::vector<std::string> m_warnings;
    int m_version = 15;
    bool m_newFormat = true;
    bool m_newAudio = false;
    CLabelTable m_labels;
    CStringPool m_strings;
    std::map<std::type_index, std::shared_ptr<void>> m_shared;
    std::vector<SDeferredPatch> m_patches;
    int32_t m_maxInstanceId = 0;
    int32_t m_maxTileId = 0;
};

// The whole file at path; ok tells whether it could be read.
std::vector<uint8_t> DataBuilder_ReadFile(const std::string& path, bool& ok);
