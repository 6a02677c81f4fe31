// Strict readers over the JSON description. Every read names its field by path
// ("objects[2].events[0].code"); a missing required field, a value of the wrong type
// or out of range, and (at Finish) any field nobody read, is reported through the
// build context. After an error every read returns its default, so callers need no
// checks between reads.
#pragma once

#include <cstdint>
#include <set>
#include <vector>
#include <string>

struct json_object;
class CBuildContext;
class CJsonArray;

class CJsonObject
{
public:
    // Wraps a value that must be a JSON object (reported otherwise).
    CJsonObject(CBuildContext& ctx, json_object* value, const std::string& path);
    // An empty object standing for an absent optional one.
    static CJsonObject Absent(CBuildContext& ctx, const std::string& path);

    // The path of this object and of one of its fields.
    const std::string& Path() const { return m_path; }
    std::string Field(const char* key) const;
    // True when the key is present (even with null).
    bool Has(const char* key) const;
    // True when the key is present and holds a text.
    bool IsText(const char* key) const;

    // Optional values with a default; required ones report "missing".
    int32_t Int(const char* key, int32_t def, int32_t min = INT32_MIN, int32_t max = INT32_MAX);
    int32_t RequireInt(const char* key, int32_t min = INT32_MIN, int32_t max = INT32_MAX);
    // A 32-bit word: an integer from -2^31 to 2^32-1, or a text "0x" and 1 to 8 hex digits.
    uint32_t Word(const char* key, uint32_t def);
    float Float(const char* key, float def);
    bool Bool(const char* key, bool def);
    std::string String(const char* key, const std::string& def);
    std::string RequireString(const char* key);
    // A text that may be null (stored as offset 0); isNull tells which.
    std::string NullableString(const char* key, bool& isNull);
    // Arrays and objects; an absent optional one reads as empty.
    CJsonArray Array(const char* key, bool required);
    CJsonObject Object(const char* key, bool required);
    // Reports a present key that the current settings do not allow.
    void Forbid(const char* key, const std::string& reason);
    // Warns of a present key whose value the runner does not use; instead says what sets that
    // value in its place, or that nothing does. The key may still be read.
    void Unused(const char* key, const std::string& instead);

    // Reports the first field that no read asked for.
    bool Finish();

private:
    CJsonObject(CBuildContext& ctx, const std::string& path) : m_ctx(ctx), m_path(path) {}
    json_object* Get(const char* key, bool required);

    CBuildContext& m_ctx;
    json_object* m_obj = nullptr;
    std::string m_path;
    std::set<std::string> m_used;
};

class CJsonArray
{
public:
    // Wraps a value that must be a JSON array; null value reads as an empty array.
    CJsonArray(CBuildContext& ctx, json_object* value, const std::string& path);

    int Size() const { return m_size; }
    // The wrapped JSON array (null when absent), to read it again later.
    json_object* Value() const { return m_arr; }
    const std::string& Path() const { return m_path; }
    std::string ItemPath(int i) const;
    // True when element i is JSON null (an empty slot).
    bool IsNull(int i) const;
    // Element i read as an object, integer, word, float or text.
    CJsonObject ObjectAt(int i);
    int32_t IntAt(int i, int32_t min = INT32_MIN, int32_t max = INT32_MAX);
    uint32_t WordAt(int i);
    float FloatAt(int i);
    std::string StringAt(int i);
    json_object* At(int i) const;

private:
    CBuildContext& m_ctx;
    json_object* m_arr = nullptr;
    std::string m_path;
    int m_size = 0;
};

// Value readers shared by both classes; false (and an error) when the value does not fit.
bool JsonReader_ToInt(CBuildContext& ctx, json_object* value, const std::string& path, int64_t min,
                      int64_t max, int64_t& out);
bool JsonReader_ToWord(CBuildContext& ctx, json_object* value, const std::string& path, uint32_t& out);
bool JsonReader_ToFloat(CBuildContext& ctx, json_object* value, const std::string& path, float& out);
bool JsonReader_ToString(CBuildContext& ctx, json_object* value, const std::string& path, std::string& out);

// Appends to out the bytes of a text of hex digit pairs; false for an odd number of digits or
// a character that is no hex digit.
bool JsonReader_ParseHex(const std::string& text, std::vector<uint8_t>& out);

// Finds a key given twice in one JSON object of a syntactically valid text (the
// parser would keep only the last value). Returns true and the key's path when found.
bool JsonReader_FindDuplicateKey(const char* text, std::string& path);
