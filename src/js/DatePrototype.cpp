// The methods of Date.prototype. They follow the standard's Date methods over the date
// arithmetic with local time equal to UTC, so each local method and its UTC twin share one
// native. The getters and setters are made from templates over the field they touch.

#include "js/DatePrototype.h"

#include "core/ObjectBase.h"
#include "js/DateArithmetic.h"
#include "js/DateText.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"

#include <cmath>
#include <cstdint>

namespace {

// The time value a "[[PrimitiveValue]]" entry holds; NaN when it holds no number.
double TimeValueOf(const RValue* v)
{
    if (!v)
        return g_Nan;
    switch (RV_Kind(v)) {
    case KIND_NUMBER:
        return v->val;
    case KIND_INT32:
        return (double)v->v32;
    case KIND_INT64:
        return (double)v->v64;
    default:
        return g_Nan;
    }
}

// The this object when its class is "Date", with its time value; otherwise raises TypeError
// "NoMessage" and gives null.
KZObjectBase* DateThis(CInstance* self, double* t)
{
    auto* obj = reinterpret_cast<KZObjectBase*>(self);
    if (!obj || !JS_HasClass(obj, "Date")) {
        JSThrowTypeError("NoMessage");
        return nullptr;
    }
    *t = TimeValueOf(JS_OwnEntry(obj, "[[PrimitiveValue]]"));
    return obj;
}

void SetNumber(RValue& result, double d)
{
    FREE_RValue(&result);
    RV_SetReal(&result, d);
}

void SetText(RValue& result, double t, EJSDateText form)
{
    char text[64];
    JS_DateText(t, form, text, sizeof text);
    KZCreateString(&result, text);
}

// ---- Getters ----

double TimeItself(double t) { return t; }
double TimezoneOffset(double t) { return (t - LocalTime(t)) / 60000.0; }

template <double (*Field)(double)>
void Getter(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    double t;
    if (!DateThis(self, &t))
        return;
    SetNumber(result, std::isfinite(t) ? Field(t) : g_Nan);
}

// ---- Setters ----

// The calendar fields in the order MakeDay and MakeTime take them.
enum { YEAR, MONTH, DATE, HOURS, MINUTES, SECONDS, MS, FIELDS };

// A setter of up to Count fields from First on: the first argument always counts (missing, it
// is NaN), later ones only when given; the other fields come from the time value. A NaN time
// value stays NaN, except that setting the year starts from +0.
template <int First, int Count>
void Setter(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    double t;
    KZObjectBase* obj = DateThis(self, &t);
    if (!obj)
        return;
    double given[Count];
    const int count = argc < 1 ? 1 : (argc < Count ? argc : Count);
    for (int i = 0; i < count; ++i)
        if (!JS_ArgToNumber(argc, args, i, &given[i]))
            return;
    t = LocalTime(t);
    if (std::isnan(t) && First == YEAR)
        t = 0;
    double v = g_Nan;
    if (!std::isnan(t)) {
        double f[FIELDS] = {YearFromTime(t), MonthFromTime(t), DateFromTime(t), HourFromTime(t),
                            MinFromTime(t),  SecFromTime(t),   msFromTime(t)};
        for (int i = 0; i < count; ++i)
            f[First + i] = given[i];
        v = TimeClip(UTC(MakeDate(MakeDay(f[YEAR], f[MONTH], f[DATE]), MakeTime(f[HOURS], f[MINUTES], f[SECONDS], f[MS]))));
    }
    obj->Add("[[PrimitiveValue]]", v, 0);
    SetNumber(result, v);
}

void SetTime(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    double t, time;
    KZObjectBase* obj = DateThis(self, &t);
    if (!obj || !JS_ArgToNumber(argc, args, 0, &time))
        return;
    double v = TimeClip(time);
    obj->Add("[[PrimitiveValue]]", v, 0);
    SetNumber(result, v);
}

// ---- Texts ----

template <EJSDateText Form>
void Text(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    double t;
    if (DateThis(self, &t))
        SetText(result, t, Form);
}

// The ISO text, or null for an invalid date (what JSON writes).
void ToJSON(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    double t;
    if (!DateThis(self, &t))
        return;
    if (std::isfinite(t)) {
        SetText(result, t, EJSDateText::ISO);
        return;
    }
    FREE_RValue(&result);
    result.kind = KIND_NULL;
}

} // namespace

void JS_Date_toISOString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    auto* obj = reinterpret_cast<KZObjectBase*>(self);
    double t = obj ? TimeValueOf(JS_OwnEntry(obj, "[[PrimitiveValue]]")) : g_Nan;
    // A finite value beyond the range of dates (a this that is not a Date) is still written;
    // only a year past the 32-bit range, which the text's integer cannot hold, is refused.
    const double year = std::isfinite(t) ? YearFromTime(t) : g_Nan;
    if (!(year >= INT32_MIN && year <= INT32_MAX)) {
        JSThrowRangeError("NoMessage");
        return;
    }
    SetText(result, t, EJSDateText::ISO);
}

const SJSDateMethod g_JSDatePrototypeMethods[43] = {
    {"toString", Text<EJSDateText::Full>},
    {"toDateString", Text<EJSDateText::Date>},
    {"toTimeString", Text<EJSDateText::Time>},
    {"toLocaleString", Text<EJSDateText::Full>},
    {"toLocaleDateString", Text<EJSDateText::Date>},
    {"toLocaleTimeString", Text<EJSDateText::Time>},
    {"valueOf", Getter<TimeItself>},
    {"getTime", Getter<TimeItself>},
    {"getFullYear", Getter<YearFromTime>},
    {"getUTCFullYear", Getter<YearFromTime>},
    {"getMonth", Getter<MonthFromTime>},
    {"getUTCMonth", Getter<MonthFromTime>},
    {"getDate", Getter<DateFromTime>},
    {"getUTCDate", Getter<DateFromTime>},
    {"getDay", Getter<WeekDay>},
    {"getUTCDay", Getter<WeekDay>},
    {"getHours", Getter<HourFromTime>},
    {"getUTCHours", Getter<HourFromTime>},
    {"getMinutes", Getter<MinFromTime>},
    {"getUTCMinutes", Getter<MinFromTime>},
    {"getSeconds", Getter<SecFromTime>},
    {"getUTCSeconds", Getter<SecFromTime>},
    {"getMilliseconds", Getter<msFromTime>},
    {"getUTCMilliseconds", Getter<msFromTime>},
    {"getTimezoneOffset", Getter<TimezoneOffset>},
    {"setTime", SetTime},
    {"setMilliseconds", Setter<MS, 1>},
    {"setUTCMilliseconds", Setter<MS, 1>},
    {"setSeconds", Setter<SECONDS, 2>},
    {"setUTCSeconds", Setter<SECONDS, 2>},
    {"setMinutes", Setter<MINUTES, 3>},
    {"setUTCMinutes", Setter<MINUTES, 3>},
    {"setHours", Setter<HOURS, 4>},
    {"setUTCHours", Setter<HOURS, 4>},
    {"setDate", Setter<DATE, 1>},
    {"setUTCDate", Setter<DATE, 1>},
    {"setMonth", Setter<MONTH, 2>},
    {"setUTCMonth", Setter<MONTH, 2>},
    {"setFullYear", Setter<YEAR, 3>},
    {"setUTCFullYear", Setter<YEAR, 3>},
    {"toUTCString", Text<EJSDateText::Full>},
    {"toISOString", JS_Date_toISOString},
    {"toJSON", ToJSON},
};
