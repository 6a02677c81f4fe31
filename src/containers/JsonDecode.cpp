// Turning JSON text into new ds maps and lists. Objects become maps and arrays lists, stored in
// their holder as marked ids, so the holder owns them; each nested container is built in full
// and only then given its id, so inner containers get the lower ids.
//
// json_decode also accepts text that is not an object: an array text, or any other text as a
// string, is wrapped as the member "default" of an object and parsed again. NOTE: the wrapping
// pastes the text without escaping it, as saved games and scripts expect, so a quote inside a
// wrapped text ends the string; the result is only data in a new map either way.
#include "containers/Json.h"

#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "core/CRC.h"

#include <json-c/json.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// One decode's state. release: each member and element is released from the tree once it is
// stored (see FillMap). The member names met last are kept, so that objects with the same
// names (the records of an array, say) share one string per name instead of one per member.
// NOTE: the shared strings' counts change without a lock of their own: a Decoding lives within
// a DS_AutoMutex, as do the containers that hold those strings.
class Decoding {
public:
    explicit Decoding(bool release) : m_release(release) {}
    ~Decoding()
    {
        for (RefString* name : m_names) {
            if (name)
                name->dec();
        }
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    bool Release() const { return m_release; }
    // Stores a string of the member name key in out (which holds nothing).
    void SetName(RValue* out, const char* key)
    {
        const size_t length = strlen(key);
        RefString*& name = m_names[CalcCRC(key, (int)length) & (kNames - 1)];
        if (name && name->m_thing && (size_t)name->m_size == length && memcmp(name->m_thing, key, length) == 0) {
            name->inc();
            out->pRefString = name;
            out->flags = 0;
            out->kind = KIND_STRING;
            return;
        }
        KZSetString(out, key);
        if (name)
            name->dec();
        name = out->pRefString;
        name->inc();
    }

private:
    static constexpr size_t kNames = 64;
    bool m_release;
    RefString* m_names[kNames] = {};
};

int32_t ParseObject(json_object* object, Decoding& decoding);
int32_t ParseArray(json_object* array, Decoding& decoding);

// The value a JSON member or element is stored as; false when it is to be left out (a null
// member of an object, or a nested container that could not get an id).
bool DecodeElement(json_object* element, bool inArray, Decoding& decoding, RValue* out)
{
    RV_Clear(out);
    switch (json_object_get_type(element)) {
    case json_type_null:
        if (!inArray)
            return false;
        RV_SetReal(out, 0.0);
        return true;
    case json_type_object: {
        const int32_t id = ParseObject(element, decoding);
        if (id < 0)
            return false;
        out->val = id;
        out->kind = DS_MARK_MAP;
        return true;
    }
    case json_type_array: {
        const int32_t id = ParseArray(element, decoding);
        if (id < 0)
            return false;
        out->val = id;
        out->kind = DS_MARK_LIST;
        return true;
    }
    default:
        json_value(element, out);
        return true;
    }
}

// Adds the string key with a counted copy of value, then releases value.
void AddMember(CDS_Map* map, const char* key, RValue* value, Decoding& decoding)
{
    RValue k;
    RV_Clear(&k);
    decoding.SetName(&k, key);
    if (!map->Add(&k, value))
        DS_DestroyMarked(value); // a repeated key keeps its first value; its container is not kept
    FREE_RValue(&k);
    FREE_RValue(value);
}

// Adds the members of a JSON object to map in member order.
// NOTE: a decode of its own tree releases it as it goes, because the tree of a large text is as
// big as the containers built from it: each member's memory goes back to the allocator while it
// is still in the cache, instead of all of it being held to the end.
void FillMap(json_object* object, CDS_Map* map, Decoding& decoding)
{
    if (!json_object_is_type(object, json_type_object) || !map)
        return;
    DS_AutoMutex lock;
    for (lh_entry* entry = lh_table_head(json_object_get_object(object)); entry; entry = lh_entry_next(entry)) {
        auto* member = (json_object*)lh_entry_v(entry);
        RValue value;
        if (DecodeElement(member, false, decoding, &value))
            AddMember(map, (const char*)lh_entry_k(entry), &value, decoding);
        if (decoding.Release()) {
            lh_entry_set_val(entry, nullptr);
            json_object_put(member);
        }
    }
}

int32_t ParseObject(json_object* object, Decoding& decoding)
{
    DS_AutoMutex lock;
    CDS_Map* map = new CDS_Map();
    FillMap(object, map, decoding);
    return DS_AddMap(map);
}

int32_t ParseArray(json_object* array, Decoding& decoding)
{
    DS_AutoMutex lock;
    CDS_List* list = new CDS_List();
    const size_t n = json_object_array_length(array);
    for (size_t i = 0; i < n; ++i) {
        RValue value;
        if (DecodeElement(json_object_array_get_idx(array, i), true, decoding, &value)) {
            list->Add(&value);
            FREE_RValue(&value);
        }
        if (decoding.Release())
            json_object_array_put_idx(array, i, nullptr);
    }
    return DS_AddList(list);
}

// The encoder prints infinities and NaN with "%lf" as inf, -inf, nan and -nan; the library reads
// Infinity, -Infinity and nan. Returns the text with those bare tokens (outside strings, not part
// of a longer word) spelled the library's way, or an empty string when there are none. NOTE: the
// sign of a NaN is not kept; -nan reads as NaN.
std::string SpellNonFinite(const char* text, size_t length)
{
    static const struct {
        const char* token;
        size_t length;
        const char* spelling;
    } kTokens[] = {{"-inf", 4, "-Infinity"}, {"inf", 3, "Infinity"}, {"-nan", 4, "NaN"}};
    auto isWord = [](char c) { return isalnum((unsigned char)c) || c == '_' || c == '.'; };
    std::string out;
    size_t copied = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if ((c != '-' && c != 'i') || (i > 0 && isWord(text[i - 1])))
            continue;
        for (const auto& t : kTokens) {
            const size_t end = i + t.length;
            if (end <= length && memcmp(text + i, t.token, t.length) == 0 && (end == length || !isWord(text[end]))) {
                out.append(text + copied, i - copied).append(t.spelling);
                copied = end;
                i = end - 1;
                break;
            }
        }
    }
    if (copied > 0)
        out.append(text + copied, length - copied);
    return out;
}

// Parses a whole text: null when it is not one JSON value, alone but for white space (so
// nothing a text holds is silently dropped).
json_object* Parse(const char* text)
{
    size_t length = text ? strlen(text) : 0;
    if (!text || length >= INT32_MAX)
        return nullptr;
    const std::string spelled = SpellNonFinite(text, length);
    if (!spelled.empty()) {
        if (spelled.size() >= INT32_MAX)
            return nullptr;
        text = spelled.c_str();
        length = spelled.size();
    }
    // As deep as the encoder writes (the library's default of 32 would refuse saved maps).
    json_tokener* tokener = json_tokener_new_ex(JSON_MAX_DEPTH + 1);
    if (!tokener)
        return nullptr;
    // The length includes the terminator, so a number at the very end is complete.
    json_object* object = json_tokener_parse_ex(tokener, text, (int)length + 1);
    bool whole = json_tokener_get_error(tokener) == json_tokener_success;
    for (size_t i = json_tokener_get_parse_end(tokener); whole && i < length; ++i)
        whole = isspace((unsigned char)text[i]) != 0;
    json_tokener_free(tokener);
    if (!whole) {
        json_object_put(object);
        return nullptr;
    }
    return object;
}

} // namespace

void json_value(json_object* object, RValue* out)
{
    FREE_RValue(out);
    switch (json_object_get_type(object)) {
    case json_type_boolean:
        RV_SetReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
        break;
    case json_type_double:
    case json_type_int:
        // NOTE: integers keep their whole value (the library holds them in 64 bits).
        RV_SetReal(out, json_object_get_double(object));
        break;
    case json_type_string:
        KZSetString(out, json_object_get_string(object));
        break;
    default:
        break;
    }
}

void json_parse_to_map(json_object* object, CDS_Map* map)
{
    DS_AutoMutex lock;
    Decoding decoding(false);
    FillMap(object, map, decoding);
}

int32_t json_parse(json_object* object)
{
    DS_AutoMutex lock;
    Decoding decoding(false);
    return ParseObject(object, decoding);
}

int32_t json_parse_array_to_list(json_object* array)
{
    DS_AutoMutex lock;
    Decoding decoding(false);
    return ParseArray(array, decoding);
}

int32_t JSONToDSMap(const char* text, int32_t target)
{
    json_object* object = Parse(text);
    if (!object)
        return -1;
    int32_t id = -1;
    if (json_object_is_type(object, json_type_object)) {
        DS_AutoMutex lock;
        Decoding decoding(true);
        if (target < 0)
            id = ParseObject(object, decoding);
        else
            FillMap(object, DS_GetMap(target), decoding);
    }
    json_object_put(object);
    return id;
}

int32_t JSON_Decode(const char* text)
{
    if (!text)
        text = "";
    const char* first = text;
    while (*first && isspace((unsigned char)*first))
        ++first;
    const char* last = text + strlen(text);
    while (last > first && isspace((unsigned char)last[-1]))
        --last;
    const bool object = last > first && *first == '{' && last[-1] == '}';
    const bool array = last > first && *first == '[' && last[-1] == ']';
    // The untrimmed text: as it is, pasted as a value, or pasted as a string.
    std::string source = object ? std::string(text)
                         : array ? "{ \"default\" : " + std::string(text) + " }"
                                 : "{ \"default\" : \"" + std::string(text) + "\" }";
    json_object* parsed = Parse(source.c_str());
    if (!parsed) {
        // What did not parse is tried once more as a string ("{ broken }" is kept as text).
        source = "{ \"default\" : \"" + source + "\" }";
        parsed = Parse(source.c_str());
    }
    int32_t id = -1;
    if (parsed && json_object_is_type(parsed, json_type_object)) {
        DS_AutoMutex lock;
        Decoding decoding(true);
        id = ParseObject(parsed, decoding);
    }
    json_object_put(parsed);
    return id;
}
