// Strict JSON field readers. Integers must be JSON integers (1.0 is refused where an
// integer is wanted), booleans JSON booleans, texts JSON strings without NUL bytes;
// nothing is coerced, so a typo or a wrong type never turns silently into a default.
#include "JsonReader.h"

#include "BuildContext.h"

#include <json-c/json.h>

#include <cmath>
#include <cstring>

namespace
{
// Reads fields from a json-c tree with strict type and range checks and records a mismatch in the
// build context under a path such as rooms[0].speed. CJsonObject and CJsonArray fetch a value and
// pass it to the JsonReader_To functions, which write their output only on success. Once the
// context has failed, the getters give defaults, zeros or empty values, so a caller can read a
// whole record and check once. Object getters note the keys they ask for, and Finish, called last,
// refuses the rest. The duplicate key search works on the raw text instead of the tree.
const char* TypeName(json_object* value)
{
    switch (json_object_get_type(value))
    {
    case json_type_null: return "null";
    case json_type_boolean: return "a boolean";
    case json_type_double: return "a number with a fraction";
    case json_type_int: return "an integer";
    case json_type_object: return "an object";
    case json_type_array: return "an array";
    case json_type_string: return "a text";
    }
    return "an unknown value";
}

bool Expect(CBuildContext& ctx, json_object* value, const std::string& path, const char* what)
{
    return ctx.Fail(path, std::string("expected ") + what + ", got " + TypeName(value));
}

// The value of a hex digit, -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexWord(const char* text, uint32_t& out)
{
    if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    size_t n = std::strlen(text + 2);
    // Eight digits fill the 32 bits exactly, so the shift below never drops one.
    if (n == 0 || n > 8)
        return false;
    uint32_t v = 0;
    for (const char* p = text + 2; *p; ++p)
    {
        int d = HexDigit(*p);
        if (d < 0)
            return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    out = v;
    return true;
}
} // namespace

// Appends one byte per digit pair: "0aFF" adds 10 and 255, and an empty text adds nothing and
// succeeds. Bytes added before a bad digit stay in out, so its content counts only when the result
// is true.
bool JsonReader_ParseHex(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2)
    {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

bool JsonReader_ToInt(CBuildContext& ctx, json_object* value, const std::string& path, int64_t min,
                      int64_t max, int64_t& out)
{
    if (ctx.Failed())
        return false;
    if (!json_object_is_type(value, json_type_int))
        return Expect(ctx, value, path, "an integer");
    // json-c keeps integers above INT64_MAX as unsigned; both readers saturate.
    int64_t v = json_object_get_int64(value);
    // INT64_MAX itself passes, as the unsigned reading is equal and not greater;
    // 9223372036854775808 reads as INT64_MAX signed but one more unsigned, and is refused.
    if (v == INT64_MAX && json_object_get_uint64(value) > static_cast<uint64_t>(INT64_MAX))
        return ctx.Fail(path, "integer out of range");
    if (v < min || v > max)
        return ctx.Fail(path, "must be between " + std::to_string(min) + " and " + std::to_string(max) +
                                  ", got " + std::to_string(v));
    out = v;
    return true;
}

bool JsonReader_ToWord(CBuildContext& ctx, json_object* value, const std::string& path, uint32_t& out)
{
    if (ctx.Failed())
        return false;
    if (json_object_is_type(value, json_type_string))
    {
        if (!ParseHexWord(json_object_get_string(value), out))
            return ctx.Fail(path, "expected an integer or a text \"0x\" and 1 to 8 hex digits");
        return true;
    }
    int64_t v = 0;
    // The range joins the signed and the unsigned 32-bit range, so both spellings of one bit
    // pattern are accepted: -1 and 4294967295 each become 0xFFFFFFFF.
    if (!JsonReader_ToInt(ctx, value, path, INT32_MIN, UINT32_MAX, v))
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool JsonReader_ToFloat(CBuildContext& ctx, json_object* value, const std::string& path, float& out)
{
    if (ctx.Failed())
        return false;
    if (!json_object_is_type(value, json_type_int) && !json_object_is_type(value, json_type_double))
        return Expect(ctx, value, path, "a number");
    double v = json_object_get_double(value);
    // The limit lies just below the largest finite float, about 3.4028e38, so the cast cannot
    // overflow. A NaN would pass the comparison, hence isfinite.
    if (!std::isfinite(v) || std::fabs(v) > 3.4e38)
        return ctx.Fail(path, "number out of range for a 32-bit float");
    out = static_cast<float>(v);
    return true;
}

bool JsonReader_ToString(CBuildContext& ctx, json_object* value, const std::string& path, std::string& out)
{
    if (ctx.Failed())
        return false;
    if (!json_object_is_type(value, json_type_string))
        return Expect(ctx, value, path, "a text");
    const char* s = json_object_get_string(value);
    size_t n = static_cast<size_t>(json_object_get_string_len(value));
    // NOTE: texts are stored NUL-terminated; an inner NUL would cut them short.
    if (std::strlen(s) != n)
        return ctx.Fail(path, "text contains a NUL character");
    out.assign(s, n);
    return true;
}

// With a null or wrong value m_obj is not set and an error is recorded, unless one already was;
// Absent is the way to get an empty object without an error.
CJsonObject::CJsonObject(CBuildContext& ctx, json_object* value, const std::string& path)
    : m_ctx(ctx), m_path(path)
{
    if (value != nullptr && json_object_is_type(value, json_type_object))
        m_obj = value;
    else if (!ctx.Failed())
        Expect(ctx, value, path.empty() ? "description" : path, "an object");
}

CJsonObject CJsonObject::Absent(CBuildContext& ctx, const std::string& path)
{
    return CJsonObject(ctx, path);
}

std::string CJsonObject::Field(const char* key) const
{
    return m_path.empty() ? std::string(key) : m_path + "." + key;
}

bool CJsonObject::Has(const char* key) const
{
    json_object* v = nullptr;
    return m_obj != nullptr && json_object_object_get_ex(m_obj, key, &v);
}

// Lets a caller choose how to read a field; the key must still be read through a getter, or Finish
// refuses it.
bool CJsonObject::IsText(const char* key) const
{
    json_object* v = nullptr;
    return m_obj != nullptr && json_object_object_get_ex(m_obj, key, &v) && v != nullptr &&
           json_object_is_type(v, json_type_string);
}

json_object* CJsonObject::Get(const char* key, bool required)
{
    m_used.insert(key);
    json_object* v = nullptr;
    // On an absent object even a required key raises no error; the caller just gets null.
    if (m_obj == nullptr || m_ctx.Failed())
        return nullptr;
    if (!json_object_object_get_ex(m_obj, key, &v))
    {
        if (required)
            m_ctx.Fail(Field(key), "missing");
        return nullptr;
    }
    if (v == nullptr)
    {
        // json-c stores a JSON null as a null pointer.
        if (required)
            m_ctx.Fail(Field(key), "must not be null");
        else
            m_ctx.Fail(Field(key), "must not be null (leave the field out for the default)");
        return nullptr;
    }
    return v;
}

// def is not checked against min and max, so it may lie outside the range a given value must meet,
// such as -1 with a minimum of 0.
int32_t CJsonObject::Int(const char* key, int32_t def, int32_t min, int32_t max)
{
    json_object* v = Get(key, false);
    int64_t out = def;
    if (v != nullptr)
        JsonReader_ToInt(m_ctx, v, Field(key), min, max, out);
    return m_ctx.Failed() ? def : static_cast<int32_t>(out);
}

// The 0 returned after an error may lie outside min and max, so check the context before using it
// as an index or a size.
int32_t CJsonObject::RequireInt(const char* key, int32_t min, int32_t max)
{
    json_object* v = Get(key, true);
    int64_t out = 0;
    if (v != nullptr)
        JsonReader_ToInt(m_ctx, v, Field(key), min, max, out);
    return m_ctx.Failed() ? 0 : static_cast<int32_t>(out);
}

uint32_t CJsonObject::Word(const char* key, uint32_t def)
{
    json_object* v = Get(key, false);
    uint32_t out = def;
    if (v != nullptr)
        JsonReader_ToWord(m_ctx, v, Field(key), out);
    return m_ctx.Failed() ? def : out;
}

float CJsonObject::Float(const char* key, float def)
{
    json_object* v = Get(key, false);
    float out = def;
    if (v != nullptr)
        JsonReader_ToFloat(m_ctx, v, Field(key), out);
    return m_ctx.Failed() ? def : out;
}

bool CJsonObject::Bool(const char* key, bool def)
{
    json_object* v = Get(key, false);
    if (v == nullptr || m_ctx.Failed())
        return def;
    if (!json_object_is_type(v, json_type_boolean))
    {
        Expect(m_ctx, v, Field(key), "true or false");
        return def;
    }
    return json_object_get_boolean(v) != 0;
}

std::string CJsonObject::String(const char* key, const std::string& def)
{
    json_object* v = Get(key, false);
    std::string out = def;
    if (v != nullptr)
        JsonReader_ToString(m_ctx, v, Field(key), out);
    return m_ctx.Failed() ? def : out;
}

std::string CJsonObject::RequireString(const char* key)
{
    json_object* v = Get(key, true);
    std::string out;
    if (v != nullptr)
        JsonReader_ToString(m_ctx, v, Field(key), out);
    return m_ctx.Failed() ? std::string() : out;
}

// Get refuses null, so this looks the key up itself. A null gives isNull true; a text gives isNull
// false, even an empty one; a missing key is an error.
std::string CJsonObject::NullableString(const char* key, bool& isNull)
{
    m_used.insert(key);
    isNull = false;
    json_object* v = nullptr;
    if (m_obj == nullptr || m_ctx.Failed())
        return std::string();
    if (!json_object_object_get_ex(m_obj, key, &v))
    {
        m_ctx.Fail(Field(key), "missing (use null for none)");
        return std::string();
    }
    if (v == nullptr)
    {
        isNull = true;
        return std::string();
    }
    std::string out;
    JsonReader_ToString(m_ctx, v, Field(key), out);
    return out;
}

// A left-out optional array comes back with size 0 and no error, so a loop over it simply does not
// run.
CJsonArray CJsonObject::Array(const char* key, bool required)
{
    json_object* v = Get(key, required);
    if (v == nullptr || m_ctx.Failed())
        return CJsonArray(m_ctx, nullptr, Field(key));
    return CJsonArray(m_ctx, v, Field(key));
}

CJsonObject CJsonObject::Object(const char* key, bool required)
{
    json_object* v = Get(key, required);
    if (v == nullptr || m_ctx.Failed())
        return Absent(m_ctx, Field(key));
    return CJsonObject(m_ctx, v, Field(key));
}

void CJsonObject::Forbid(const char* key, const std::string& reason)
{
    m_used.insert(key);
    if (Has(key))
        m_ctx.Fail(Field(key), reason);
}

// Only warns and does not mark the key as read, so a getter must still ask for it before Finish.
void CJsonObject::Unused(const char* key, const std::string& instead)
{
    if (Has(key))
        m_ctx.Warn(Field(key), "not used by the runner; " + instead);
}

bool CJsonObject::Finish()
{
    if (m_obj == nullptr || m_ctx.Failed())
        return !m_ctx.Failed();
    json_object_object_foreach(m_obj, key, val)
    {
        (void)val;
        if (m_used.count(key) == 0)
            return m_ctx.Fail(Field(key), "unknown field");
    }
    return true;
}

// Unlike in CJsonObject, a null value is taken as an empty array without an error.
CJsonArray::CJsonArray(CBuildContext& ctx, json_object* value, const std::string& path)
    : m_ctx(ctx), m_path(path)
{
    if (value == nullptr)
        return;
    if (!json_object_is_type(value, json_type_array))
    {
        Expect(ctx, value, path, "an array");
        return;
    }
    m_arr = value;
    m_size = static_cast<int>(json_object_array_length(value));
}

std::string CJsonArray::ItemPath(int i) const
{
    return m_path + "[" + std::to_string(i) + "]";
}

// Returns null both for an index out of range and for a null item; IsNull tells them apart. The
// pointer is borrowed from the tree, with no reference added.
json_object* CJsonArray::At(int i) const
{
    if (m_arr == nullptr || i < 0 || i >= m_size)
        return nullptr;
    return json_object_array_get_idx(m_arr, static_cast<size_t>(i));
}

bool CJsonArray::IsNull(int i) const
{
    return m_arr != nullptr && i >= 0 && i < m_size && At(i) == nullptr;
}

CJsonObject CJsonArray::ObjectAt(int i)
{
    return CJsonObject(m_ctx, At(i), ItemPath(i));
}

// An index out of range reads as null and so fails with "expected an integer, got null".
int32_t CJsonArray::IntAt(int i, int32_t min, int32_t max)
{
    int64_t out = 0;
    JsonReader_ToInt(m_ctx, At(i), ItemPath(i), min, max, out);
    return m_ctx.Failed() ? 0 : static_cast<int32_t>(out);
}

uint32_t CJsonArray::WordAt(int i)
{
    uint32_t out = 0;
    JsonReader_ToWord(m_ctx, At(i), ItemPath(i), out);
    return m_ctx.Failed() ? 0 : out;
}

float CJsonArray::FloatAt(int i)
{
    float out = 0;
    JsonReader_ToFloat(m_ctx, At(i), ItemPath(i), out);
    return m_ctx.Failed() ? 0.0f : out;
}

std::string CJsonArray::StringAt(int i)
{
    std::string out;
    JsonReader_ToString(m_ctx, At(i), ItemPath(i), out);
    return m_ctx.Failed() ? std::string() : out;
}

namespace
{
// One open brace or bracket during the scan. Objects use expectKey, key and keys, arrays use
// index.
struct SScanFrame
{
    bool object = false;
    bool expectKey = false;
    int index = 0;
    std::string key;
    std::set<std::string> keys;
};

// Joins the outer frames and adds last for the innermost. For {"rooms":[{"a":1,"a":2}]} the frames
// give "rooms", then "[0]", and last adds ".a", which makes rooms[0].a.
std::string ScanPath(const std::vector<SScanFrame>& stack, const std::string& last)
{
    std::string path;
    for (size_t i = 0; i + 1 < stack.size(); ++i)
    {
        if (stack[i].object)
            path += (path.empty() ? "" : ".") + stack[i].key;
        else
            path += "[" + std::to_string(stack[i].index) + "]";
    }
    return path + (path.empty() ? "" : ".") + last;
}
} // namespace

// Expects text the parser has already accepted, as it tracks only nesting, commas, colons and
// texts and checks no syntax. Stops at the first repeat.
bool JsonReader_FindDuplicateKey(const char* text, std::string& path)
{
    std::vector<SScanFrame> stack;
    for (const char* p = text; *p; ++p)
    {
        switch (*p)
        {
        case '{':
            stack.emplace_back();
            stack.back().object = true;
            stack.back().expectKey = true;
            break;
        case '[':
            stack.emplace_back();
            break;
        case '}':
        case ']':
            if (!stack.empty())
                stack.pop_back();
            break;
        case ',':
            if (!stack.empty())
            {
                if (stack.back().object)
                    stack.back().expectKey = true;
                else
                    ++stack.back().index;
            }
            break;
        // After a colon a text is a value: in {"a":"a"} the second "a" is not taken as a key.
        case ':':
            if (!stack.empty())
                stack.back().expectKey = false;
            break;
        case '"':
        {
            // The whole text is consumed here, so brackets, commas and colons in it never reach
            // the switch.
            const char* start = ++p;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text; the p[1] test keeps the step from jumping over the closing NUL.
            while (*p && *p != '"')
                p += (*p == '\\' && p[1]) ? 2 : 1;
            std::string raw(start, static_cast<size_t>(p - start));
            if (!stack.empty() && stack.back().object && stack.back().expectKey)
            {
                if (!stack.back().keys.insert(raw).second)
                {
                    path = ScanPath(stack, raw);
                    return true;
                }
                stack.back().key = raw;
            }
            // With no closing quote p stands on the NUL, so leave before the loop's ++p steps past
            // it.
            if (!*p)
                return false;
            break;
        }
        default:
            break;
        }
    }
    return false;
}
