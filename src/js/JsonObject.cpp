// JSON.parse over json-c's tokener and JSON.stringify over the containers' value encoder and
// printer, so that both read and write what the ds maps' JSON functions do.

#include "js/JsonObject.h"

#include "containers/Json.h"
#include "core/ObjectBase.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/OwnPropertyNames.h"
#include "js/PropertyEnumeration.h"
#include "js/StartUp.h"

#include <json-c/json.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// json-c's member list is a chain through its hash table, so each step of a walk over a large
// object waits on memory: while entry is converted, the key and value of the member after it
// and the entry after that are fetched.
void FetchAhead(const lh_entry* entry)
{
    const lh_entry* next = lh_entry_next(entry);
    if (!next)
        return;
    __builtin_prefetch(lh_entry_k(next));
    __builtin_prefetch(lh_entry_v(next));
    __builtin_prefetch(lh_entry_next(next));
}

} // namespace

void json_parse_to_object(json_object* object, RValue* target)
{
    JS_StandardBuiltInObjectConstructor(*target, nullptr, nullptr, 0, nullptr);
    KZObjectBase* obj = target->pObj;
    if (json_object_get_type(object) != json_type_object)
        return;
    for (const lh_entry* entry = lh_table_head(json_object_get_object(object)); entry; entry = lh_entry_next(entry)) {
        FetchAhead(entry);
        const char* key = (const char*)lh_entry_k(entry);
        json_object* member = (json_object*)lh_entry_v(entry);
        // A member named like an internal property ("[[Class]]", a hook ...) would replace the
        // object's own machinery with data from the text: it is left out.
        if (!member || JS_IsInternalName(key))
            continue;
        RValue value;
        RV_Clear(&value);
        RV_SetReal(&value, 0.0);
        switch (json_object_get_type(member)) {
        case json_type_boolean:
        case json_type_double:
        case json_type_int:
        case json_type_string:
            json_value(member, &value);
            break;
        case json_type_object:
            // The tokener's depth limit bounds this recursion.
            json_parse_to_object(member, &value);
            break;
        default:
            break;
        }
        // NOTE: the tokener keeps one member per name (a repeated name replaces the first), and
        // the new object holds only internal names: each member is entered without a search.
        JS_AddNewProperty(obj, key, value, ERV_Enumerable | ERV_Configurable | ERV_Writable);
        FREE_RValue(&value);
    }
}

void JS_JSON_parse(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue text;
    RV_Clear(&text);
    if (!JS_ArgToString(text, argc, args, 0, "Could not convert JSON.parse argument to string before parsing"))
        return;
    const char* s = RV_Text(&text);
    if (!s)
        s = "";
    const size_t len = strlen(s);
    // The tokener takes an int length: a longer text is refused as unparsable.
    json_tokener* tokener = len <= (size_t)INT_MAX ? json_tokener_new() : nullptr;
    json_object* parsed = tokener ? json_tokener_parse_ex(tokener, s, (int)len) : nullptr;
    const size_t end = tokener ? json_tokener_get_parse_end(tokener) : len;
    const bool failed = !tokener || json_tokener_get_error(tokener) != json_tokener_success;
    if (tokener)
        json_tokener_free(tokener);
    FREE_RValue(&text);
    if (end < len) {
        char message[1024];
        snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input", (int)end);
        JSThrowSyntaxError(message);
    } else if (failed || json_object_get_type(parsed) != json_type_object) {
        JSThrowSyntaxError("JSON.parse - error parsing input data");
    } else {
        RValue made;
        RV_Clear(&made);
        json_parse_to_object(parsed, &made);
        FREE_RValue(&result);
        result = made;
    }
    json_object_put(parsed);
}

void JS_JSON_stringify(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ObjectArgument(argc, args, 0);
    if (!obj)
        return;
    json_object* tree = json_object_new_object();
    JS_ForEachOwnName(obj, ERV_Enumerable, [&](RValue* name) {
        RValue value;
        RV_Clear(&value);
        JS_GetProperty(obj, &value, RV_Text(name));
        const char* key = RV_Text(name);
        json_object_object_add(tree, key ? key : "", EncodeValue(&value));
        FREE_RValue(&value);
        return true;
    });
    char* printed = JSON_PrintText(tree);
    json_object_put(tree);
    if (!printed)
        return;
    KZAdoptString(&result, printed, (int32_t)strlen(printed));
}

void JS_JSONObjectSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* json = KZSetInstance(&made);
    JS_StandardObjectStart(json);
    json->Add("parse", JS_SetupFunction(JS_JSON_parse, 0, false), ERV_Configurable | ERV_Writable);
    json->Add("stringify", JS_SetupFunction(JS_JSON_stringify, 0, false), ERV_Configurable | ERV_Writable);
    if (g_pGlobal)
        g_pGlobal->Add("JSON", json, 0);
}
