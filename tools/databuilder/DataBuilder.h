// The data-file builder: turns a JSON project description into the bytes of a data
// file ("FORM" container with chunks). Used by the `databuilder` command and by tests
// of every area, which build their fixtures at test time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a field written into the file holds; lets tests find every count, offset or
// size to corrupt.
enum class EDataField
{
    Count,  // a number of entries (list count, record count)
    Offset, // an absolute file offset (record, list or text); 0 = none
    RelativeOffset, // an offset counted from the position of the field itself
    Size,   // a byte size (the container length, a chunk size)
    Index,  // an index into another table (code index, room index, object index)
};

// One 32-bit field written into the file, named by its place in the description,
// e.g. "OBJT[0].events[3].count" or "ROOM[1].instances[0].object".
struct SDataBuilderField
{
    std::string name;
    uint32_t offset = 0;
    EDataField kind = EDataField::Count;
};

// One chunk of the file: its tag, the offset of its 8-byte head and its body size.
struct SDataBuilderChunk
{
    std::string tag;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Where everything went: chunks in file order and every named field.
struct SDataBuilderLayout
{
    std::vector<SDataBuilderChunk> chunks;
    std::vector<SDataBuilderField> fields;
};

// Builds a data file from a JSON description; files named in it are looked up in
// baseDir. On failure returns false, leaves out empty and sets error to one line
// naming the field at fault. layout (optional) receives the chunk and field map;
// warnings (optional) one line per field given that the runner will not use
// ("rooms[0].speed: not used by the runner; ...").
bool DataBuilder_Build(const char* jsonText, const char* baseDir, std::vector<uint8_t>& out,
                       std::string& error, SDataBuilderLayout* layout = nullptr,
                       std::vector<std::string>* warnings = nullptr);

// Builds from the JSON file at jsonPath (files resolved beside it) and writes outPath, and the
// audio group files beside it; an existing outPath is replaced only when the whole build
// succeeded. Warnings as for DataBuilder_Build.
bool DataBuilder_BuildFile(const char* jsonPath, const char* outPath, std::string& error,
                           std::vector<std::string>* warnings = nullptr);

// Builds the bytes of a ".kzs" vector sprite file from a JSON vector description (the format
// of a sprite's "vector" field, chunks/VectorSprite.cpp); errors as for DataBuilder_Build.
bool DataBuilder_BuildVectorSprite(const char* jsonText, const char* baseDir, std::vector<uint8_t>& out,
                                   std::string& error);

// The same from the JSON file at jsonPath, written to outPath as DataBuilder_BuildFile does.
bool DataBuilder_BuildVectorFile(const char* jsonPath, const char* outPath, std::string& error);

// Builds the audio group files of a description: files[k] receives "audiogroup<k>.dat" of the
// "audioGroups" entry k >= 1 that has an "audio" list (a container with one "AUDO" chunk in
// the format of the data file's, offsets counted from the group file's start); empty for the
// others. Errors as for DataBuilder_Build.
bool DataBuilder_BuildAudioGroups(const char* jsonText, const char* baseDir, std::vector<std::vector<uint8_t>>& files,
                                  std::string& error);

// Builds the debug side file of a description (DebugSideFile.cpp): the source texts and line
// tables of its code entries ("source", "lines") and the names of its placed instances; out
// stays empty when the description has none of them.
bool DataBuilder_BuildDebugFile(const char* jsonText, std::vector<uint8_t>& out, std::string& error);

// The field of that exact name in a layout, or null.
const SDataBuilderField* DataBuilder_FindField(const SDataBuilderLayout& layout, const std::string& name);

// The first chunk with that tag in a layout, or null.
const SDataBuilderChunk* DataBuilder_FindChunk(const SDataBuilderLayout& layout, const std::string& tag);
