// The constant list: built-in, platform and project constants by name, and the resolution of a
// name to a resource index or a constant value. Entries are only appended; a later entry hides
// an earlier one of the same name because lookups walk the list from its end.

#include "core/Constants.h"

#include "core/Console.h"
#include "core/ConstantTable.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "core/TextHelpers.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

char** const_names = nullptr;
RValue* const_values = nullptr;
int const_numb = 0;
char** option_const_name = nullptr;
char** option_const_val = nullptr;
int option_const_numb = 0;

namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The resource finders in the engine's lookup order: the scripts are the core's own, the
// subsystems install the others.
TResourceFinder s_finders[RESOURCE_KINDS] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, Script_Find,  nullptr, nullptr};
void (*s_addPlatformConstants)() = nullptr;

// The index of the first resource that knows name, in the engine's lookup order; -1 when none.
int FindResource(const char* name)
{
    for (int kind = 0; kind < RESOURCE_KINDS; ++kind) {
        int index = s_finders[kind] ? s_finders[kind](name) : -1;
        if (index >= 0)
            return index;
    }
    return -1;
}

// A hexadecimal text of at least one digit, all of it consumed; false otherwise.
bool ParseHex(const char* digits, double* out)
{
    if (!*digits)
        return false;
    double v = 0;
    for (const char* p = digits; *p; ++p) {
        if (!isxdigit((unsigned char)*p))
            return false;
        int d = isdigit((unsigned char)*p) ? *p - '0' : (tolower((unsigned char)*p) - 'a' + 10);
        v = v * 16 + d;
    }
    *out = v;
    return true;
}

// The value a project constant's (trimmed) text stands for. False when it is neither a number,
// a quoted string nor a known name; out is then untouched.
bool ConstantValue(const char* text, RValue* out)
{
    size_t n = strlen(text);
    double d;
    if (text[0] == '$' && ParseHex(text + 1, &d)) {
        RV_SetReal(out, d);
        return true;
    }
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && ParseHex(text + 2, &d)) {
        RV_SetReal(out, d);
        return true;
    }
    // NOTE: only texts that look numeric go to strtod, so names such as "inf" stay names.
    if (isdigit((unsigned char)text[0]) || text[0] == '.' || text[0] == '-' || text[0] == '+') {
        char* end = nullptr;
        d = strtod(text, &end);
        if (end != text && *end == '\0') {
            RV_SetReal(out, d);
            return true;
        }
        return false;
    }
    if (n >= 2 && (text[0] == '"' || text[0] == '\'') && text[n - 1] == text[0]) {
        char* inner = (char*)MemoryManager::Alloc(n - 1, __FILE__, __LINE__, false);
        if (!inner)
            return false;
        memcpy(inner, text + 1, n - 2);
        inner[n - 2] = '\0';
        KZSetString(out, inner);
        MemoryManager::Free(inner);
        return true;
    }
    RValue found;
    RV_Clear(&found);
    if (Code_Constant_Find(text, &found)) {
        *out = found;
        return true;
    }
    return false;
}

} // namespace

void Code_Constant_SetResourceFinder(EResourceKind kind, TResourceFinder find)
{
    if (kind >= 0 && kind < RESOURCE_KINDS)
        s_finders[kind] = find;
}

void Code_Constant_SetPlatformConstants(void (*add)()) { s_addPlatformConstants = add; }

void AddConstant(const char* name, RValue* value)
{
    if (!name || !value)
        return;
    int n = const_numb + 1;
    if (!MemoryManager::SetLength((void**)&const_names, sizeof(char*) * (size_t)n, __FILE__, __LINE__))
        return;
    if (!MemoryManager::SetLength((void**)&const_values, sizeof(RValue) * (size_t)n, __FILE__, __LINE__))
        return;
    const_names[const_numb] = KZStrDup(name);
    COPY_RValue(&const_values[const_numb], value);
    const_numb = n;
}

void AddRealConstant(const char* name, double value)
{
    RValue v;
    RV_SetReal(&v, value);
    AddConstant(name, &v);
}

void AddStringConstant(const char* name, const char* text)
{
    RValue v;
    RV_Clear(&v);
    KZSetString(&v, text);
    AddConstant(name, &v);
    FREE_RValue(&v);
}

bool CheckConstName(const char* name)
{
    if (!name || !IsNameStart(name[0]))
        return false;
    for (const char* p = name + 1; *p; ++p)
        if (!IsNameChar(*p))
            return false;
    return true;
}

bool Code_Constant_Add(const char* name, const char* valueText)
{
    char* trimmed = nullptr;
    Trim(&trimmed, name);
    if (!CheckConstName(trimmed)) {
        char message[1024];
        snprintf(message, sizeof message, "Constant name %s  is not valid.", trimmed ? trimmed : "");
        ShowMessage(message);
        MemoryManager::Free(trimmed);
        return false;
    }
    // NOTE: a project constant holds the value its text gives, not 0; a text that names
    // nothing known keeps 0 and is reported, so the game still starts.
    RValue value;
    RV_SetReal(&value, 0);
    char* text = nullptr;
    Trim(&text, valueText);
    if (!text || !ConstantValue(text, &value))
        dbg_csol->Output("Constant %s: value \"%s\" is not a number, a string or a known name; it holds 0.\n",
                         trimmed, text ? text : "");
    AddConstant(trimmed, &value);
    FREE_RValue(&value);
    MemoryManager::Free(text);
    MemoryManager::Free(trimmed);
    return true;
}

bool Code_Constant_Prepare()
{
    for (int i = 0; i < option_const_numb; ++i) {
        const char* value = option_const_val ? option_const_val[i] : nullptr;
        if (!Code_Constant_Add(option_const_name ? option_const_name[i] : nullptr, value))
            return false;
    }
    return true;
}

bool Code_Constant_Find(const char* name, RValue* out)
{
    FREE_RValue(out);
    RV_SetReal(out, -1);
    if (!name)
        return false;
    int index = FindResource(name);
    if (index >= 0) {
        RV_SetReal(out, index);
        return true;
    }
    for (int i = const_numb - 1; i >= 0; --i) {
        if (strcmp(const_names[i], name) == 0) {
            COPY_RValue(out, &const_values[i]);
            return true;
        }
    }
    return false;
}

RValue* Code_Constant_Find_IgnoreCase(const char* name)
{
    if (!name)
        return nullptr;
    for (int i = const_numb - 1; i >= 0; --i)
        if (strcasecmp(const_names[i], name) == 0)
            return &const_values[i];
    return nullptr;
}

void INITIALIZE_Code_Constant()
{
    for (int i = 0; i < g_BuiltInConstantCount; ++i) {
        const SBuiltInConstant& c = g_BuiltInConstants[i];
        if (c.condition == BUILTIN_CONST_NEW_FORMAT && !g_isTolvar)
            continue;
        if (c.condition == BUILTIN_CONST_NO_WORKSHOP && g_SteamWorkshop)
            continue;
        AddRealConstant(c.name, c.value);
    }
    if (s_addPlatformConstants)
        s_addPlatformConstants();
}

void FINALIZE_Code_Constant()
{
    for (int i = 0; i < const_numb; ++i) {
        MemoryManager::Free(const_names[i]);
        FREE_RValue(&const_values[i]);
    }
    MemoryManager::Free(const_names);
    MemoryManager::Free(const_values);
    const_names = nullptr;
    const_values = nullptr;
    const_numb = 0;
}
