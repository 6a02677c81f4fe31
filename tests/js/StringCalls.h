// String objects for the String tests: an object-mode game is loaded, String objects are
// made by the construct routine, and String.prototype's methods are found through the
// object's prototype chain and called as function objects. Results show as short texts, with
// bytes outside printable ASCII in hex.
#pragma once

#include "ArrayFixture.h"
#include "ObjectModeGame.h"

#include <vector>

class Strings : public ObjectMode {
protected:
    void SetUp() override { LoadObjectMode(); }

public:

    // A new String object of text.
    static KZObjectBase* NewString(const char* text)
    {
        KZRValue arg = Str(text), made;
        JS_String(made, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(RV_Kind(&made), KIND_OBJECT);
        return made.pObj;
    }
    // Calls method, found along obj's chain, with obj as this.
    static KZRValue CallOn(KZObjectBase* obj, const char* method, std::vector<KZRValue> args = {})
    {
        KZRValue fn, result;
        F_JS_Object_Get(obj, &fn, method);
        EXPECT_EQ(RV_Kind(&fn), KIND_OBJECT) << method;
        if (RV_Kind(&fn) == KIND_OBJECT) {
            EXPECT_EQ(Call_KZObjectBase(obj, &result, fn.pObj, (int)args.size(), args.data()), 0) << method;
        }
        return result;
    }
    // Calls String.prototype's method on a String object of text.
    static KZRValue Call(const char* text, const char* method, std::vector<KZRValue> args = {})
    {
        return CallOn(NewString(text), method, std::move(args));
    }
    // The String constructor bound on the global object.
    static KZObjectBase* StringConstructor()
    {
        RValue* v = JS_OwnEntry(g_pGlobal, "String");
        return v && RV_Kind(v) == KIND_OBJECT ? v->pObj : nullptr;
    }
};

// A string value as its text in quotes, bytes outside printable ASCII as \xNN (flags left
// out); any other value as Show gives it.
inline std::string Shown(const RValue& v)
{
    if (RV_Kind(&v) != KIND_STRING)
        return Show(v);
    std::string out = "'";
    for (const char* p = RV_Text(&v) ? RV_Text(&v) : ""; *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if (c >= 0x20 && c < 0x7F) {
            out += (char)c;
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "'";
}

// The elements of an Array object as Items gives them; any other value as Show gives it.
inline std::string Elements(const RValue& v)
{
    return RV_Kind(&v) == KIND_OBJECT && JS_HasClass(v.pObj, "Array") ? Items(v.pObj) : Show(v);
}
