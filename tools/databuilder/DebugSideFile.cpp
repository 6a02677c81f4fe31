// The debug side file "<game>.kzdebug": a container with "DBGI" (per code entry the offset of
// its line table {u32 word count, then code offset and source position pairs}), "SCPT" (per
// code entry the offset of its source text {u32 length, text, NUL}) and "INST" (per instance
// with creation code, in room order, the offset of its name as a text record). Offsets count
// from the side file's start; 0 stands for none.
#include "DataBuilder.h"

#include <json-c/json.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

json_object* Field(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return o != nullptr && json_object_is_type(o, json_type_object) && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// One chunk of offsets to records: each record is written after the table (4-byte aligned).
struct SRecords
{
    std::vector<std::vector<uint8_t>> records; // empty: none
};

// {u32 length, text, NUL}, padded with zeros to a multiple of 4 bytes.
std::vector<uint8_t> TextRecord(const char* text)
{
    const size_t n = std::strlen(text);
    std::vector<uint8_t> r((4 + n + 1 + 3) / 4 * 4, 0);
    Set32(r, 0, static_cast<uint32_t>(n));
    std::memcpy(r.data() + 4, text, n);
    return r;
}

void PutChunk(std::vector<uint8_t>& out, const char* tag, const SRecords& chunk)
{
    out.insert(out.end(), tag, tag + 4);
    const size_t sizeAt = out.size();
    Put32(out, 0);
    const size_t body = out.size();
    Put32(out, static_cast<uint32_t>(chunk.records.size()));
    const size_t table = out.size();
    for (size_t i = 0; i < chunk.records.size(); ++i)
        Put32(out, 0);
    for (size_t i = 0; i < chunk.records.size(); ++i)
    {
        if (chunk.records[i].empty())
            continue;
        Set32(out, table + 4 * i, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), chunk.records[i].begin(), chunk.records[i].end());
    }
    Set32(out, sizeAt, static_cast<uint32_t>(out.size() - body));
}
} // namespace

bool DataBuilder_BuildDebugFile(const char* jsonText, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    json_object* root = jsonText != nullptr ? json_tokener_parse(jsonText) : nullptr;
    if (root == nullptr)
    {
        error = "the description is not JSON";
        return false;
    }
    SRecords lines, scripts, names;
    bool any = false;
    json_object* code = Field(root, "code");
    const size_t entries = code != nullptr && json_object_is_type(code, json_type_array) ? json_object_array_length(code) : 0;
    for (size_t i = 0; i < entries; ++i)
    {
        json_object* e = json_object_array_get_idx(code, i);
        json_object* source = Field(e, "source");
        scripts.records.push_back(source != nullptr ? TextRecord(json_object_get_string(source)) : std::vector<uint8_t>());
        std::vector<uint8_t> table;
        json_object* list = Field(e, "lines");
        if (list != nullptr && json_object_is_type(list, json_type_array))
        {
            const size_t n = json_object_array_length(list);
            Put32(table, static_cast<uint32_t>(2 * n));
            for (size_t k = 0; k < n; ++k)
            {
                json_object* pair = json_object_array_get_idx(list, k);
                Put32(table, static_cast<uint32_t>(json_object_get_int(json_object_array_get_idx(pair, 0))));
                Put32(table, static_cast<uint32_t>(json_object_get_int(json_object_array_get_idx(pair, 1))));
            }
        }
        any = any || source != nullptr || !table.empty();
        lines.records.push_back(table);
    }
    json_object* rooms = Field(root, "rooms");
    const size_t roomCount = rooms != nullptr && json_object_is_type(rooms, json_type_array) ? json_object_array_length(rooms) : 0;
    for (size_t r = 0; r < roomCount; ++r)
    {
        json_object* placed = Field(json_object_array_get_idx(rooms, r), "instances");
        const size_t n = placed != nullptr && json_object_is_type(placed, json_type_array) ? json_object_array_length(placed) : 0;
        for (size_t k = 0; k < n; ++k)
        {
            json_object* inst = json_object_array_get_idx(placed, k);
            json_object* creation = Field(inst, "creationCode");
            json_object* name = Field(inst, "name");
            any = any || name != nullptr;
            // The runner names the instances that have creation code, in this order.
            if (creation != nullptr && json_object_get_int(creation) != -1)
                names.records.push_back(name != nullptr ? TextRecord(json_object_get_string(name)) : std::vector<uint8_t>());
        }
    }
    json_object_put(root);
    if (!any)
        return true;
    out.insert(out.end(), {'F', 'O', 'R', 'M'});
    Put32(out, 0);
    PutChunk(out, "DBGI", lines);
    PutChunk(out, "SCPT", scripts);
    PutChunk(out, "INST", names);
    Set32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return true;
}
