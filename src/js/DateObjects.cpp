// Date objects: the constructor and its functions, and the set-up of Date.prototype and the
// Date constructor. Local time is UTC, so field values build a time value with no offset.

#include "js/DateObjects.h"

#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "js/DateArithmetic.h"
#include "js/DatePrototype.h"
#include "js/DateText.h"
#include "js/Exceptions.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

#include <cmath>

KZObjectBase* JS_Standard_Builtin_Date_Prototype = nullptr;

namespace {

// Year, month, date, hours, minutes, seconds and milliseconds from the arguments (at most
// seven), each read as a number; the missing ones keep what fields holds. False when a
// conversion threw: the later arguments are not read (no second exception replaces the first).
bool ReadFields(double fields[7], int argc, RValue* args)
{
    for (int i = 0; i < 7 && i < argc; ++i) {
        fields[i] = KZGetReal(args, i);
        if (g_fDoExceptionUnwind)
            return false;
    }
    return true;
}

// The clipped time value of the fields. A year whose whole part is 0 to 99 counts from 1900,
// fraction and all (99.5 becomes 1999.5).
double FieldsTime(double f[7])
{
    double whole = std::trunc(f[0]);
    if (whole >= 0 && whole <= 99)
        f[0] += 1900;
    return TimeClip(MakeDate(MakeDay(f[0], f[1], f[2]), MakeTime(f[3], f[4], f[5], f[6])));
}

// The time value the constructor gives its arguments.
double ConstructedTime(int argc, RValue* args)
{
    if (argc <= 0)
        return DateGetNow();
    if (argc == 1) {
        if (RV_Kind(&args[0]) == KIND_STRING)
            return TimeClip(JS_DateParseText(RV_Text(&args[0])));
        return TimeClip(KZGetReal(args, 0));
    }
    double fields[7] = {0, 0, 1, 0, 0, 0, 0};
    // NOTE: only a throw during these conversions counts; an exception being handled further
    // out (a catch block running) does not stop this Date.
    if (!ReadFields(fields, argc, args))
        return 0;
    return FieldsTime(fields);
}

} // namespace

void JS_Date_create(RValue& result, CInstance*, CInstance*, int, RValue*, double t)
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* obj = KZSetInstance(&made);
    JS_StandardObjectStart(obj);
    obj->Add("[[Prototype]]", JS_Standard_Builtin_Date_Prototype, 0);
    obj->Add("[[Class]]", "Date", 0);
    obj->Add("[[Extensible]]", true, 0);
    obj->Add("[[PrimitiveValue]]", t, 0);
    FREE_RValue(&result);
    result = made;
}

void JS_Date_constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    JS_Date_create(result, self, other, argc, args, ConstructedTime(argc, args));
}

void JS_DateCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue date, text;
    RV_Clear(&date);
    RV_Clear(&text);
    JS_Date_create(date, nullptr, nullptr, argc, args, ConstructedTime(argc, args));
    if (g_fDoExceptionUnwind)
        return; // the Date is left to the collector
    int code = F_JS_ToString(text, &date);
    if (code == 1)
        JSThrowTypeError("NoMessage");
    if (code != 0)
        return;
    FREE_RValue(&result);
    result = text;
}

void JS_Date_now(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    FREE_RValue(&result);
    RV_SetReal(&result, DateGetNow());
}

void JS_Date_UTC(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    double fields[7] = {0, 0, 1, 0, 0, 0, 0};
    if (!ReadFields(fields, argc, args))
        return;
    FREE_RValue(&result);
    RV_SetReal(&result, FieldsTime(fields));
}

void JS_Date_parse(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const char* text = argc > 0 ? RV_Text(&args[0]) : nullptr;
    FREE_RValue(&result);
    RV_SetReal(&result, JS_DateParseText(text));
}

void JS_DateObjectSetup()
{
    KZObjectBase* proto = JS_NewClassPrototype("Date");
    JS_Standard_Builtin_Date_Prototype = proto;
    for (const SJSDateMethod& m : g_JSDatePrototypeMethods)
        proto->Add(m.name, JS_SetupFunction(m.fn, 0, false), ERV_Configurable | ERV_Writable);

    KZObjectBase* ctor = JS_SetupFunction(JS_DateCall, 7, false);
    ctor->Add("[[Construct]]", (void*)&JS_Date_constructor, 0);
    ctor->Add("now", JS_SetupFunction(JS_Date_now, 0, false), 0);
    ctor->Add("UTC", JS_SetupFunction(JS_Date_UTC, 7, false), 0);
    ctor->Add("parse", JS_SetupFunction(JS_Date_parse, 0, false), 0);
    proto->Add("constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto);
    if (g_pGlobal)
        g_pGlobal->Add("Date", ctor, 0);
}
