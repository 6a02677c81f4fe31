// Turning ds maps, the containers nested in them and plain script values into a JSON tree, and
// printing a tree in the runner's text form. The tree is json-c's; the printer is ours because
// the text is a file format (secure map files hold it) and must not follow json-c's changes.
#include "containers/Json.h"

#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "core/MemoryManager.h"
#include "core/TextHelpers.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// NOTE: containers can name each other in cycles and arrays can hold themselves; the path check
// ends cycles, and JSON_MAX_DEPTH ends anything else before the stack does.
constexpr size_t MAX_DEPTH = JSON_MAX_DEPTH;

// The containers and arrays being encoded, outermost first.
struct SEncodePath {
    // These pointers are only compared, never followed. Maps, lists and arrays share the one path,
    // so a map in a list in an array counts as three levels.
    std::vector<const void*> open;

    bool IsOpen(const void* p) const
    {
        for (const void* q : open)
            if (q == p)
                return true;
        return false;
    }
    // A container is on the path only while its own contents are being encoded, so the same list
    // held twice side by side is written out twice, and only one nested inside itself is refused.
    // With 256 entries open, the next level is refused too.
    bool CanEnter(const void* p) const { return open.size() < MAX_DEPTH && !IsOpen(p); }
};

json_object* Encode(const RValue* value, SEncodePath& path);

json_object* EncodeMap(CDS_Map* map, SEncodePath& path)
{
    json_object* object = json_object_new_object();
    // Pushed before any value is encoded, so an entry that leads back to this map finds it open
    // and becomes null. Each push needs its pop, or a later sibling naming the same map would be
    // lost.
    path.open.push_back(map);
    for (MapStore* e = map->First(); e; e = map->Next(e)) {
        const RValue* key = &e->m_key;
        // The longest 32-bit number, -2147483648, takes 12 bytes with its terminator.
        char number[16];
        const char* name = nullptr;
        if ((key->kind & KIND_MASK) == KIND_STRING) {
            name = RV_Text(key) ? RV_Text(key) : "";
        } else if (key->kind == KIND_NUMBER || key->kind == KIND_INT32 || key->kind == KIND_INT64 || key->kind == KIND_BOOL) {
            // A numeric key 2.7 gets the name "2", the same as a string key "2", so the two
            // collide and the later one wins.
            name = _itoa(KZDoubleToInt32(REAL_RValue(key)), number, 10);
        }
        // A key of any other kind has no member name; the entry is left out.
        if (!name)
            continue;
        // A later entry of the same name replaces the earlier one and goes to the end.
        json_object_object_del(object, name);
        // The object copies the name, so the number buffer can be reused for the next entry, and
        // it takes over the encoded value. A null result still adds a member, printed as null,
        // which the decoder then leaves out.
        json_object_object_add(object, name, Encode(&e->m_value, path));
    }
    path.open.pop_back();
    return object;
}

json_object* EncodeList(CDS_List* list, SEncodePath& path)
{
    json_object* array = json_object_new_array();
    path.open.push_back(list);
    // An element that encodes as null is still added, so the later elements keep their positions.
    for (int i = 0; i < list->Size(); ++i)
        json_object_array_add(array, Encode(list->GetValue(i), path));
    path.open.pop_back();
    return array;
}

json_object* EncodeArray(const RefDynamicArrayOfRValue* ref, SEncodePath& path)
{
    json_object* array = json_object_new_array();
    if (!ref || !ref->m_pRows)
        return array;
    path.open.push_back(ref);
    // Row boundaries are not kept: rows (1, 2) and (3) become the single array 1, 2, 3.
    for (int32_t r = 0; r < ref->m_rowCount; ++r) {
        const DynamicArrayOfRValue& row = ref->m_pRows[r];
        for (int32_t i = 0; i < row.length && row.items; ++i)
            json_object_array_add(array, Encode(&row.items[i], path));
    }
    path.open.pop_back();
    return array;
}

// Takes the lock again for each nested value, so the lock must let the thread that holds it enter
// again. A null result stands for JSON null and is not an error.
json_object* Encode(const RValue* value, SEncodePath& path)
{
    DS_AutoMutex lock;
    const uint32_t kind = value->kind;
    if (kind & (DS_MARK_MAP | DS_MARK_LIST)) {
        // Only a marked number names a container; a mark on anything else encodes as null.
        if ((kind & ~(DS_MARK_MAP | DS_MARK_LIST)) != KIND_NUMBER)
            return nullptr;
        const int32_t id = KZDoubleToInt32(value->val);
        // If both marks are set, the number is taken as a map id.
        if (kind & DS_MARK_MAP) {
            CDS_Map* map = DS_GetMap(id);
            return map && path.CanEnter(map) ? EncodeMap(map, path) : nullptr;
        }
        CDS_List* list = DS_GetList(id);
        return list && path.CanEnter(list) ? EncodeList(list, path) : nullptr;
    }
    // The whole kind word is compared, so a kind with extra bits set matches no case and encodes
    // as null.
    switch (kind) {
    case KIND_NUMBER:
        return json_object_new_double(value->val);
    case KIND_STRING: {
        const char* text = RV_Text(value);
        return json_object_new_string(text ? text : "");
    }
    case KIND_ARRAY:
        // A null array skips the path check and comes out as an empty array; one that is already
        // open, or too deep, becomes null.
        return value->pRefArray && !path.CanEnter(value->pRefArray) ? nullptr : EncodeArray(value->pRefArray, path);
    case KIND_PTR: {
        char text[16];
        snprintf(text, sizeof text, "%p", value->ptr);
        return json_object_new_string(text);
    }
    case KIND_UNDEFINED:
        return json_object_new_object();
    case KIND_INT32:
        return json_object_new_int(value->v32);
    case KIND_INT64:
        // Only the low 32 bits are kept, read as signed: 4294967297 becomes 1, and 2147483648
        // becomes -2147483648.
        return json_object_new_int((int32_t)(uint32_t)(uint64_t)value->v64);
    case KIND_BOOL:
        return json_object_new_boolean(value->val != 0);
    default:
        return nullptr;
    }
}

void PrintString(std::string& out, const char* text, size_t length)
{
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so that bytes of 128 and up, as in UTF-8 text, do not compare as below 32 and
        // pass through unchanged.
        const unsigned char c = (unsigned char)text[i];
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        default:
            if (c < 32) {
                char escape[8];
                snprintf(escape, sizeof escape, "\\u00%02x", c);
                out += escape;
            } else {
                out += (char)c;
            }
        }
    }
    out += '"';
}

void Print(std::string& out, json_object* object)
{
    // The largest double printed with "%lf" has 309 digits before the point and six after, well
    // within this size.
    char number[512];
    switch (json_object_get_type(object)) {
    case json_type_null:
        out += "null";
        break;
    case json_type_boolean:
        out += json_object_get_boolean(object) ? "true" : "false";
        break;
    case json_type_double:
        // Six decimals are kept, so 5 prints as 5.000000 and 0.0000001 as 0.000000.
        snprintf(number, sizeof number, "%lf", json_object_get_double(object));
        out += number;
        break;
    case json_type_int:
        snprintf(number, sizeof number, "%" PRId64, json_object_get_int64(object));
        out += number;
        break;
    case json_type_string:
        PrintString(out, json_object_get_string(object), (size_t)json_object_get_string_len(object));
        break;
    case json_type_object: {
        out += '{';
        bool first = true;
        json_object_object_foreach(object, key, member)
        {
            // The separator comes before each member and the closing text brings its own space, so
            // an empty object prints as "{ }".
            out += first ? " " : ", ";
            first = false;
            PrintString(out, key, strlen(key));
            out += ": ";
            Print(out, member);
        }
        out += " }";
        break;
    }
    case json_type_array: {
        out += '[';
        const size_t n = json_object_array_length(object);
        for (size_t i = 0; i < n; ++i) {
            out += i == 0 ? " " : ", ";
            Print(out, json_object_array_get_idx(object, i));
        }
        out += " ]";
        break;
    }
    }
}

} // namespace

json_object* EncodeValue(const RValue* value)
{
    SEncodePath path;
    return Encode(value, path);
}

json_object* EncodeDSMap(CDS_Map* map)
{
    DS_AutoMutex lock;
    SEncodePath path;
    // The path is still empty, so no entry check is needed, but map must not be null.
    return EncodeMap(map, path);
}

char* JSON_PrintText(json_object* object)
{
    std::string text;
    Print(text, object);
    char* block = (char*)MemoryManager::Alloc(text.size() + 1, __FILE__, __LINE__, false);
    if (block)
        memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

void DSMapToJSON(int32_t map, char** text)
{
    if (!text)
        return;
    DS_AutoMutex lock;
    CDS_Map* m = DS_GetMap(map);
    if (!m)
        return;
    json_object* object = EncodeDSMap(m);
    char* printed = JSON_PrintText(object);
    // The tree is released before the result is checked, so a failed allocation does not leak it.
    json_object_put(object);
    if (!printed)
        return;
    // The old text is freed only once the new one exists, so a failed allocation leaves the
    // caller's text intact. *text must be null or a memory-manager block.
    MemoryManager::Free(*text);
    *text = printed;
}
