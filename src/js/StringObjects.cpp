// String objects of the JavaScript-style layer: the String constructor and prototype, the
// objects new String makes (their text, its UTF-16 copy and a placeholder per unit position,
// whose character the "[[GetOwnProperty]]" hook produces when read), String called as a
// function, String.fromCharCode and the simple prototype methods.

#include "js/StringObjects.h"

#include "core/KZRValue.h"
#include "core/ObjectBase.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/IndexNames.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"
#include "js/StringCase.h"
#include "js/StringSearch.h"
#include "js/StringSplitReplace.h"
#include "js/StringUtf16.h"
#include "js/TypeConversions.h"

#include <charconv>
#include <string>

KZObjectBase* JS_Standard_Builtin_String_Prototype = nullptr;

namespace {

constexpr int METHOD_FLAGS = ERV_Configurable | ERV_Writable;

// A conversion's code turned into whether the method goes on: 1 throws TypeError with message.
bool Converted(int code, const char* message)
{
    if (code == 1)
        JSThrowTypeError(message);
    return code == 0 && !g_fDoExceptionUnwind;
}

// The text of a string value ("" for a null text).
const char* TextOf(const RValue& v)
{
    const char* t = RV_Text(&v);
    return t ? t : "";
}

// An index name: the canonical decimal text of 0 to 2147483647 ("0", "1", ... no sign, no
// leading zero); -1 for every other name.
int IndexOfName(const char* name)
{
    if (!name || !*name || (name[0] == '0' && name[1]))
        return -1;
    int64_t value = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX)
            return -1;
    }
    return (int)value;
}

// The one-unit string of unit u; the empty string for 0.
void UnitString(RValue& result, uint16_t u)
{
    std::string text;
    JS_AppendUnitsUTF8(text, &u, 1);
    KZCreateString(&result, text.c_str());
}

// The own "[[PrimitiveValue]]" of a String object into result; TypeError for any other this.
void PrimitiveValueOf(RValue& result, CInstance* self)
{
    KZObjectBase* obj = (KZObjectBase*)self;
    const RValue* value = JS_HasClass(obj, "String") ? JS_OwnEntry(obj, "[[PrimitiveValue]]") : nullptr;
    if (!value || RV_Kind(value) != KIND_STRING) {
        JSThrowTypeError("NoMessage");
        return;
    }
    // The text is shared: strings are never changed in place.
    ASSIGN_RValue(&result, value);
    result.flags = 0;
}

// The unit of this text at the position in argument 0, or false when the method stops.
bool UnitAt(CInstance* self, int argc, RValue* args, uint16_t* unit)
{
    KZRValue text;
    int pos = 0;
    if (!JS_StringSelfText(self, text) || !JS_StringArgPosition(*JS_ArgCell(argc, args, 0), &pos))
        return false;
    *unit = UTF8_get_U16_at_pos(text, pos);
    return true;
}

} // namespace

bool JS_StringSelfText(CInstance* self, RValue& out)
{
    if (!self) {
        JSThrowTypeError("NoMessage");
        return false;
    }
    RValue obj;
    RV_Clear(&obj);
    obj.pObj = (KZObjectBase*)self;
    obj.kind = KIND_OBJECT;
    return JS_StringText(obj, out);
}

bool JS_StringText(RValue& v, RValue& out)
{
    return Converted(F_JS_ToString(out, &v), "NoMessage");
}

bool JS_StringArgPosition(RValue& v, int* pos) { return Converted(JS_StringPosition(v, pos), "NoMessage"); }

int JS_CheckObjectCoercible(RValue& v)
{
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_OBJECT:
    case KIND_INT32:
    case KIND_INT64:
        return 0;
    default:
        return 1;
    }
}

void JS_String(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The text comes first: a conversion that fails or throws leaves no object behind.
    KZRValue text;
    if (argc >= 1) {
        if (!Converted(F_JS_ToString(text, JS_ArgCell(argc, args, 0)), "Could not convert argument to a string in new String"))
            return;
    } else {
        text = "";
    }
    RValue made;
    RV_Clear(&made);
    KZObjectBase* obj = KZSetInstance(&made);
    JS_StandardObjectStart(obj);
    obj->Add("[[Class]]", "String", 0);
    obj->Add("[[Prototype]]", JS_Standard_Builtin_String_Prototype, 0);
    obj->Add("[[Extensible]]", true, 0);
    obj->Add("[[GetOwnProperty]]", (void*)&JS_String_GetOwnProperty, 0);
    obj->Add("[[PrimitiveValue]]", (const RValue&)text, 0);
    auto* units = new C_UTF16String(TextOf(text));
    int length = units->m_length;
    obj->Add("[[PrimitiveValue_UTF16]]", (void*)units, ERV_Owned);
    const RValue* held = JS_OwnEntry(obj, "[[PrimitiveValue_UTF16]]");
    if (!held || held->ptr != units) {
        delete units; // not entered: nothing else owns it
        length = 0;
    }
    // The object is new and extensible and holds no index names yet: the placeholders are
    // entered without a search each, keeping the object linear in its length, and share their
    // names with every other String object.
    RValue placeholder;
    RV_Clear(&placeholder);
    const int flags = ERV_Enumerable | ERV_Configurable | ERV_Writable;
    // Where a variable slot bears an index name, every name goes the general way, which stores
    // that one in the slot.
    const bool slotNames = JS_IndexNamesSlot(obj);
    char name[16];
    for (int i = 0; i < length; ++i) {
        const SJSIndexName* shared = slotNames ? nullptr : JS_IndexName(i);
        if (shared) {
            JS_AddNewEntry(obj, shared->name, shared->hash, placeholder, flags);
        } else {
            *std::to_chars(name, name + sizeof name - 1, i).ptr = '\0';
            JS_AddNewProperty(obj, name, placeholder, flags);
        }
    }
    // "length" is new as well: entered without Add's searches of a list now n entries long.
    RValue count;
    RV_SetReal(&count, length);
    JS_AddNewProperty(obj, "length", count, 0);
    FREE_RValue(&result);
    result = made;
}

void F_JSStringCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue* v = JS_ArgCell(argc, args, 0);
    if (argc < 1 || v->kind == KIND_UNSET) {
        KZCreateString(&result, "");
        return;
    }
    KZRValue text;
    if (!JS_StringText(*v, text))
        return;
    FREE_RValue(&result);
    COPY_RValue(&result, &text);
}

void JS_String_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name)
{
    FREE_RValue(out);
    out->kind = KIND_UNSET;
    if (!obj)
        return;
    if (const RValue* entry = JS_OwnEntry(obj, name)) {
        COPY_RValue(out, entry);
        if (RV_Kind(out) != KIND_UNDEFINED)
            return;
    } else if (int slot = JS_NameSlot(obj, name); slot >= 0) {
        if (const RValue* cell = JS_PeekSlot(obj, slot)) {
            COPY_RValue(out, cell);
            if (!JS_IsAbsent(out))
                return;
        }
    }
    FREE_RValue(out);
    out->kind = KIND_UNSET;
    int index = IndexOfName(name);
    if (index < 0)
        return;
    // The character comes from the UTF-16 copy the object holds: reading an index runs no
    // script and walks no text.
    const RValue* held = JS_OwnEntry(obj, "[[PrimitiveValue_UTF16]]");
    const C_UTF16String* units = held && RV_Kind(held) == KIND_PTR ? (const C_UTF16String*)held->ptr : nullptr;
    if (units && index < units->m_length) {
        UnitString(*out, units->m_pUnits[index]);
        out->flags = ERV_Enumerable;
        return;
    }
    RV_Clear(out);
}

void JS_String_fromCharCode(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    std::u16string units;
    for (int i = 0; i < argc; ++i) {
        KZRValue unit;
        JS_ToUint16(unit, *JS_ArgCell(argc, args, i));
        if (g_fDoExceptionUnwind)
            return;
        units += (char16_t)(RV_Kind(&unit) == KIND_NUMBER ? (uint16_t)unit.val : 0);
    }
    std::string text;
    JS_AppendUnitsUTF8(text, (const uint16_t*)units.data(), (int)units.size());
    KZCreateString(&result, text.c_str());
}

void JS_String_prototype_toString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    PrimitiveValueOf(result, self);
}

void JS_String_prototype_valueOf(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    PrimitiveValueOf(result, self);
}

void JS_String_prototype_charAt(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    uint16_t unit = 0;
    if (UnitAt(self, argc, args, &unit))
        UnitString(result, unit);
}

void JS_String_prototype_charCodeAt(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    uint16_t unit = 0;
    if (!UnitAt(self, argc, args, &unit))
        return;
    FREE_RValue(&result);
    RV_SetReal(&result, unit);
}

void JS_String_prototype_concat(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue self_text;
    if (!JS_StringSelfText(self, self_text))
        return;
    std::string text = TextOf(self_text);
    for (int i = 0; i < argc; ++i) {
        KZRValue part;
        if (!JS_StringText(*JS_ArgCell(argc, args, i), part))
            return;
        text += TextOf(part);
    }
    KZCreateString(&result, text.c_str());
}

void JS_StringSetup()
{
    KZObjectBase* proto = JS_NewClassPrototype("[[String]]");
    JS_Standard_Builtin_String_Prototype = proto;
    static const struct {
        const char* name;
        int length;
        TRoutine fn;
    } methods[] = {
        {"toString", 0, JS_String_prototype_toString},
        {"valueOf", 0, JS_String_prototype_valueOf},
        {"charAt", 1, JS_String_prototype_charAt},
        {"charCodeAt", 1, JS_String_prototype_charCodeAt},
        {"concat", 1, JS_String_prototype_concat},
        {"indexOf", 1, JS_String_prototype_indexOf},
        {"lastIndexOf", 1, JS_String_prototype_lastIndexOf},
        {"localeCompare", 1, JS_String_prototype_localeCompare},
        {"match", 1, JS_String_prototype_match},
        {"replace", 1, JS_String_prototype_replace},
        {"search", 1, JS_String_prototype_search},
        {"slice", 2, JS_String_prototype_slice},
        {"split", 2, JS_String_prototype_split},
        {"substring", 2, JS_String_prototype_substring},
        {"toLowerCase", 0, JS_String_prototype_toLowerCase},
        {"toLocaleLowerCase", 0, JS_String_prototype_toLocaleLowerCase},
        {"toUpperCase", 0, JS_String_prototype_toUpperCase},
        {"toLocaleUpperCase", 0, JS_String_prototype_toLocaleUpperCase},
        {"trim", 0, JS_String_prototype_trim},
    };
    for (const auto& m : methods)
        proto->Add(m.name, JS_SetupFunction(m.fn, m.length, false), METHOD_FLAGS);
    proto->Add("length", 0, 0);
    proto->Add("[[PrimitiveValue]]", "", 0);

    KZObjectBase* ctor = JS_SetupFunction(F_JSStringCall, 1, false);
    ctor->Add("fromCharCode", JS_SetupFunction(JS_String_fromCharCode, 1, false), 0);
    ctor->Add("[[Construct]]", (void*)&JS_String, 0);
    proto->Add("constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto);
    // String's prototype slot is read-only, unlike the usual constructor shape.
    if (RValue* slot = JS_SlotCell(ctor, 0))
        slot->flags = 0;
    if (g_pGlobal)
        g_pGlobal->Add("String", ctor, 0);
}
