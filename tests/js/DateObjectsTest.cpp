// Date objects in a builder-made object-mode game: the constructor, "UTC", "parse", the ISO
// text, Date called as a function, the set-up of Date.prototype, and its getters, setters and
// texts over the date arithmetic.
#include "ConvertibleObjects.h"

#include "core/Errors.h"
#include "js/DateArithmetic.h"
#include "js/DateObjects.h"
#include "js/DatePrototype.h"

#include <cmath>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Used as an input only. Expected results are written as the text "NaN", since Val turns numbers
// into text and so avoids comparing NaN with itself.
const double NaN = std::nan("");

// A value as the tests compare it: numbers exactly ("NaN" for NaN), texts quoted.
std::string Val(const RValue& v)
{
    char text[64];
    switch (RV_Kind(&v)) {
    case KIND_NUMBER:
        if (std::isnan(v.val))
            return "NaN";
        // 17 significant digits tell any two doubles apart, and time values are far too short to
        // be written with an exponent, so 951831930250 comes out digit for digit.
        snprintf(text, sizeof text, "%.17g", v.val);
        return text;
    case KIND_STRING:
        // A string value whose text pointer is null reads as the empty text instead of being
        // passed on to std::string.
        return std::string("'") + (RV_Text(&v) ? RV_Text(&v) : "") + "'";
    case KIND_NULL:
        return "null";
    case KIND_OBJECT:
        return "object";
    default:
        // Kinds without a case of their own show their number, so an unexpected kind gives a
        // readable mismatch.
        return "kind" + std::to_string(RV_Kind(&v));
    }
}

// Fixture that reaches Date the way a script does: SetUp takes the constructor from the global
// object, New builds through F_JSNew, and Call looks a method up by name before calling it. TimeOf
// bypasses the methods and reads the stored entry, so a test can compare what a method returns
// with what the object holds.
class DateObjects : public ConvertibleObjects {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the game is loaded, and only then
        // is the "Date" binding looked up on the global object. If the assertion fails, the test
        // body is not run, so tests may use m_ctor unchecked.
        ConvertibleObjects::SetUp();
        LoadObjectMode();
        RValue* binding = JS_OwnEntry(g_pGlobal, "Date");
        ASSERT_TRUE(binding && RV_Kind(binding) == KIND_OBJECT);
        m_ctor = binding->pObj;
    }
    // new Date(args...).
    KZRValue New(std::vector<KZRValue> args)
    {
        // F_JSNew expects the constructor as its first argument, and the count passed includes it.
        // The vector is taken by value, so the caller's table row stays as it was.
        args.insert(args.begin(), Obj(m_ctor));
        KZRValue result;
        F_JSNew(result, nullptr, nullptr, (int)args.size(), args.data());
        return result;
    }
    // The time value a Date holds.
    static std::string TimeOf(const RValue& date)
    {
        if (RV_Kind(&date) != KIND_OBJECT)
            return "not an object";
        // Read from the object's own entries, so a time value is not picked up from the prototype
        // chain. "none" tells a missing entry from one that holds NaN.
        const RValue* v = JS_OwnEntry(date.pObj, "[[PrimitiveValue]]");
        return v ? Val(*v) : "none";
    }
    // this.name(args...), the method read through [[Get]].
    static KZRValue Call(KZObjectBase* self, const char* name, std::vector<KZRValue> args = {})
    {
        KZRValue method, result;
        // The lookup serves both uses: "parse" and "UTC" are the constructor's own entries, while
        // "getTime" on a Date is inherited from Date.prototype.
        F_JS_Object_Get(self, &method, name);
        EXPECT_EQ(RV_Kind(&method), KIND_OBJECT) << name;
        // EXPECT_EQ does not leave the function, so the kind is tested again before pObj is used.
        // If the method is missing, the result keeps its initial value.
        if (RV_Kind(&method) == KIND_OBJECT)
            Call_KZObjectBase(self, &result, method.pObj, (int)args.size(), args.data());
        return result;
    }

    KZObjectBase* m_ctor = nullptr;
};

TEST_F(DateObjects, TheConstructorBuildsClippedTimeValues)
{
    // A single number is a time value and a single text is parsed, so "1970" gives 0. Two or more
    // arguments are fields. Years 0 to 99 count from 1900: 99.5 gives 1999.5, floored to 1999, and
    // -0.5 gives 1899.5, floored to 1899, while -1 stays the year -1. An eighth argument is
    // ignored. The last row is one millisecond past the clip range.
    const struct {
        std::vector<KZRValue> args;
        const char* time;
    } cases[] = {
        {{Num(0)}, "0"},
        {{Num(1.5)}, "1"},
        {{Str("1970")}, "0"},
        {{Num(8.64e15 + 1)}, "NaN"},
        {{Num(NaN)}, "NaN"},
        {{Int32(-5)}, "-5"},
        {{Str("2000-01-01T00:00:00.000-05:30")}, "946704600000"},
        {{Num(99), Num(0)}, "915148800000"},
        {{Num(99.5), Num(0)}, "915148800000"},
        {{Num(-0.5), Num(0)}, "-2240524800000"},
        {{Num(-1), Num(0)}, "-62198755200000"},
        {{Num(100), Num(0)}, "-59011459200000"},
        {{Num(2000), Num(0), Num(1), Num(25)}, "946774800000"},
        {{Num(2000), Num(12), Num(1)}, "978307200000"},
        {{Num(NaN), Num(0)}, "NaN"},
        {{Str("2000"), Str("1"), Num(29), Num(13), Num(45), Num(30), Num(250), Num(99)}, "951831930250"},
        {{Num(275760), Num(8), Num(13), Num(0), Num(0), Num(0), Num(1)}, "NaN"},
    };
    for (const auto& c : cases) {
        KZRValue date = New(c.args);
        // The failure message shows the first argument and how many follow it, enough to find the
        // row.
        EXPECT_EQ(TimeOf(date), c.time) << Val(c.args[0]) << " and " << c.args.size() - 1 << " more";
    }

    KZRValue date = New({Num(0)});
    ASSERT_EQ(RV_Kind(&date), KIND_OBJECT);
    EXPECT_EQ(Read(date.pObj, "[[Class]]"), "'Date':0");
    EXPECT_EQ(JS_PrototypeOf(date.pObj), JS_Standard_Builtin_Date_Prototype);
    EXPECT_EQ(Show(*JS_OwnEntry(date.pObj, "[[PrimitiveValue]]")), "0:0");

    // With no argument: now, in whole seconds.
    double before = (double)time(nullptr) * 1000;
    // The clock was read first and is cut to whole seconds as well, so the new value can't be
    // below it. The upper bound leaves a minute for a slow machine.
    KZRValue now = New({});
    const RValue* v = JS_OwnEntry(now.pObj, "[[PrimitiveValue]]");
    ASSERT_TRUE(v && RV_Kind(v) == KIND_NUMBER);
    EXPECT_EQ(std::fmod(v->val, 1000), 0);
    EXPECT_GE(v->val, before);
    EXPECT_LE(v->val, before + 60000);
}

TEST_F(DateObjects, ParseReadsTheIsoLayoutFieldByField)
{
    // Reading stops at the first piece that doesn't fit and keeps the fields read so far:
    // "2000/01/02" gives only the year. Fields aren't range-checked: month 13 runs on to January
    // 2001, and month 00 back to December 1999. An offset counts only after milliseconds, and
    // +01:00 subtracts 3600000. The literal with the dash bytes is split because the hex escape
    // would otherwise swallow the digits after it.
    const struct {
        const char* text;
        const char* time;
    } cases[] = {
        {"2000", "946684800000"},
        {"2000-03", "951868800000"},
        {"2000-03-01T12", "951912000000"},
        {"2000-01-01T00:00:00.123", "946684800123"},
        {"2000-01-01T00:00:00.000+01:00", "946681200000"},
        {"2000-01-01T00:00:00.000-05:30", "946704600000"},
        {"2000-01-01T00:00:00.000+01", "946681200000"},
        {"2000-01-01T00:00:00+01:00", "946684800000"},
        {"2000-01-01T00:00:00Z", "946684800000"},
        {"2000/01/02", "946684800000"},
        {"2000-13-01", "978307200000"},
        {"2000-00-01", "944006400000"},
        {"2000-1-01", "946684800000"},
        {"2000-01-01t01", "946684800000"},
        {"2000-01-01T00:00:00.000\xE2\x80\x94" "05:30", "946684800000"},
        {"hello", "0"},
        {"", "0"},
        {"99", "0"},
        {"-2000", "0"},
    };
    for (const auto& c : cases) {
        KZRValue arg = Str(c.text);
        EXPECT_EQ(Val(Call(m_ctor, "parse", {arg})), c.time) << '"' << c.text << '"';
    }
    // No argument, or one that is not a text, reads as the empty text.
    EXPECT_EQ(Val(Call(m_ctor, "parse")), "0");
    // The number is a valid time value, yet the result is 0: parse does not hand a number through
    // the way the constructor does.
    EXPECT_EQ(Val(Call(m_ctor, "parse", {Num(946684800000)})), "0");
    EXPECT_EQ(Val(Call(m_ctor, "parse", {Obj(NewObject())})), "0");
}

TEST_F(DateObjects, UTCGivesTheTimeValueOfItsFields)
{
    // With no arguments the year counts as 0 and so becomes 1900, which gives -2208988800000. The
    // row for 99 is the last millisecond of 1999. 19 April -271821 is one day before the earliest
    // valid date, so it is clipped to NaN.
    const struct {
        std::vector<KZRValue> args;
        const char* time;
    } cases[] = {
        {{}, "-2208988800000"},
        {{Num(2000)}, "946684800000"},
        {{Num(2000), Num(0)}, "946684800000"},
        {{Num(99), Num(11), Num(31), Num(23), Num(59), Num(59), Num(999)}, "946684799999"},
        {{Num(2000), Num(NaN)}, "NaN"},
        {{Num(-271821), Num(3), Num(19)}, "NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(Call(m_ctor, "UTC", c.args)), c.time) << c.args.size() << " arguments";
    // As with the constructor, the current time comes in whole seconds.
    KZRValue now = Call(m_ctor, "now");
    ASSERT_EQ(RV_Kind(&now), KIND_NUMBER);
    EXPECT_EQ(std::fmod(now.val, 1000), 0);
}

TEST_F(DateObjects, ToISOStringWritesEveryField)
{
    // The years show the layout: 275760 gets no plus sign, and the year -1 is written "-001", four
    // characters with the sign included. Time -1 checks that the fields of times before 1970 are
    // floored.
    const struct {
        double time;
        const char* text;
    } cases[] = {
        {0, "'1970-01-01T00:00:00.000Z'"},
        {946684800123, "'2000-01-01T00:00:00.123Z'"},
        {951782400000, "'2000-02-29T00:00:00.000Z'"},
        {-1, "'1969-12-31T23:59:59.999Z'"},
        {8.64e15, "'275760-09-13T00:00:00.000Z'"},
        {-8.64e15, "'-271821-04-20T00:00:00.000Z'"},
        {-62198755200000, "'-001-01-01T00:00:00.000Z'"},
    };
    for (const auto& c : cases) {
        KZRValue date = New({Num(c.time)});
        EXPECT_EQ(Val(Call(date.pObj, "toISOString")), c.text) << c.time;
    }
    // Date.prototype holds no time value; a Date may hold NaN; a Number-like object holds one
    // whose year lies beyond the 32-bit range.
    KZObjectBase* outOfRange = NewObject();
    outOfRange->Add("[[PrimitiveValue]]", 1e300, 0);
    // Three ways to have no writable date: no time value, NaN, and a number too large to give a
    // year.
    KZObjectBase* holders[] = {JS_Standard_Builtin_Date_Prototype, New({Num(NaN)}).pObj, outOfRange};
    for (KZObjectBase* holder : holders) {
        // A new capture for each holder, so the text compared below belongs to that holder's error
        // alone.
        KZErrorCapture errors;
        KZRValue result;
        // The native is called directly, with the object passed as its self argument, so any
        // object can serve as this.
        JS_Date_toISOString(result, reinterpret_cast<CInstance*>(holder), nullptr, 0, nullptr);
        EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception RangeError: NoMessage");
        EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED);
    }
    // A finite number beyond the range of dates, held by a this that is not a Date, is written.
    KZObjectBase* beyond = NewObject();
    // The entry is added by hand because the constructor would clip 9e15 to NaN.
    beyond->Add("[[PrimitiveValue]]", 9e15, 0);
    KZErrorCapture errors;
    KZRValue text;
    JS_Date_toISOString(text, reinterpret_cast<CInstance*>(beyond), nullptr, 0, nullptr);
    EXPECT_EQ(Val(text), "'287168-08-24T16:00:00.000Z'");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

// Reading the fields stops at a conversion that throws, and the Date then holds 0; an exception
// being handled further out (a catch block running) does not count.
TEST_F(DateObjects, AThrowWhileReadingTheFieldsStopsTheReading)
{
    // In each call below the raising object comes before the noting one. A log of just "raise "
    // therefore proves that the later argument was never converted.
    KZObjectBase* raising = Convertible(nullptr, RaiseInMethod);
    KZObjectBase* noting = Convertible();
    Returning(Num(5), Str("5"));
    KZRValue date = New({Num(2000), Obj(raising), Obj(noting)});
    EXPECT_EQ(TimeOf(date), "0");
    EXPECT_EQ(g_convertCalls, "raise ");
    // RaiseInMethod leaves the flag set, and nothing here handles the exception. Without this
    // reset the next call would start with an exception already pending, and the log must be
    // emptied too for its comparison to hold.
    g_fDoExceptionUnwind = false;
    g_convertCalls.clear();
    KZRValue utc = Call(m_ctor, "UTC", {Obj(raising), Obj(noting)});
    EXPECT_EQ(g_convertCalls, "raise ");
    g_fDoExceptionUnwind = false;
    g_convertCalls.clear();
    KZRValue set = Call(New({Num(0)}).pObj, "setHours", {Obj(raising), Obj(noting)});
    EXPECT_EQ(g_convertCalls, "raise ");
    // The setter stopped before giving a result, so the value still has the kind it was created
    // with.
    EXPECT_EQ(Val(set), "kind5");
    g_fDoExceptionUnwind = false;

    // This is a different flag from the pending one, and the fields are still read in full while
    // it is set. It must be put back here, because TearDown resets only g_fDoExceptionUnwind.
    g_fThrownExceptionUnwinding = true;
    EXPECT_EQ(TimeOf(New({Num(2000), Num(0)})), "946684800000");
    g_fThrownExceptionUnwinding = false;
    // Objects convert through valueOf, a Date to its time value.
    EXPECT_EQ(TimeOf(New({Num(2000), Obj(noting)})), "959817600000");
    // The Date passed in holds 0 since its own construction was cut short above, and the copy
    // takes over that value.
    EXPECT_EQ(TimeOf(New({date})), "0");
}

TEST_F(DateObjects, CalledAsAFunctionDateGivesTheTextOfItsArguments)
{
    KZErrorCapture errors;
    KZRValue args[2] = {Num(2000), Num(0)}, result;
    // Called without new, Date returns text, not an object. The two arguments are read as year and
    // month, so the result doesn't depend on the clock.
    JS_DateCall(result, nullptr, nullptr, 2, args);
    EXPECT_EQ(Val(result), "'Sat, 01 Jan 2000 00:00:00 GMT'");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

TEST_F(DateObjects, SetUpGivesThePrototypeItsMethodsAndTheConstructorItsFunctions)
{
    KZObjectBase* proto = JS_Standard_Builtin_Date_Prototype;
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(Read(proto, "[[Class]]"), "'Date':0");
    EXPECT_EQ(JS_PrototypeOf(proto), g_KZJSStandardBuiltInObjectPrototype);
    // The prototype has the class "Date" but no time value of its own, which is why the getters
    // called on it later give the same results as for NaN.
    EXPECT_EQ(JS_OwnEntry(proto, "[[PrimitiveValue]]"), nullptr);
    // The standard start, the 43 methods and "constructor".
    EXPECT_EQ(proto->m_pProperties->m_count, 6 + 43 + 1);
    // The loop walks the same table the natives are taken from, so a method added there is checked
    // here as well, but the fixed count of 43 above must then be changed.
    for (const SJSDateMethod& m : g_JSDatePrototypeMethods) {
        RValue* entry = JS_OwnEntry(proto, m.name);
        ASSERT_TRUE(entry && RV_Kind(entry) == KIND_OBJECT) << m.name;
        EXPECT_EQ(entry->flags, 6) << m.name;
        EXPECT_EQ(Read(entry->pObj, "length"), "0:0") << m.name;
        // Without a [[Construct]] entry a method can be called but not used with new.
        EXPECT_EQ(JS_OwnEntry(entry->pObj, "[[Construct]]"), nullptr) << m.name;
    }
    EXPECT_STREQ(g_JSDatePrototypeMethods[0].name, "toString");
    // Together with the check of index 0, this pins both ends of the table: 43 entries, the last
    // at index 42.
    EXPECT_STREQ(g_JSDatePrototypeMethods[42].name, "toJSON");

    EXPECT_EQ(Show(*JS_OwnEntry(proto, "constructor")), "object:0");
    // Constructor and prototype refer to each other: "constructor" leads back to the global Date,
    // and slot 0 of the constructor, checked below, leads to the prototype.
    EXPECT_EQ(JS_OwnEntry(proto, "constructor")->pObj, m_ctor);
    EXPECT_EQ(Show(*JS_OwnEntry(g_pGlobal, "Date")), "object:0");
    EXPECT_EQ(Read(m_ctor, "length"), "7:0");
    const RValue* slot0 = JS_PeekSlot(m_ctor, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    EXPECT_EQ(slot0->pObj, proto);
    EXPECT_EQ(slot0->flags, 6);
    const struct {
        const char* name;
        const char* length;
    } functions[] = {{"now", "0:0"}, {"UTC", "7:0"}, {"parse", "0:0"}};
    for (const auto& f : functions) {
        RValue* entry = JS_OwnEntry(m_ctor, f.name);
        ASSERT_TRUE(entry && RV_Kind(entry) == KIND_OBJECT) << f.name;
        // The constructor's functions have flags 0, unlike the prototype's methods, which have 6.
        EXPECT_EQ(entry->flags, 0) << f.name;
        EXPECT_EQ(Read(entry->pObj, "length"), f.length) << f.name;
    }
    // A Date is an instance of Date.
    KZRValue date = New({Num(0)});
    // The new object counts as an instance because its prototype is the very object held by the
    // constructor.
    EXPECT_EQ(HasInstance(m_ctor, &date), 1);
}

// 2000-02-29T13:45:30.250Z, a Tuesday.
constexpr double LEAP_DAY = 951831930250;

TEST_F(DateObjects, GettersTakeTheTimeValueApart)
{
    // Local and UTC getters agree, and the time zone offset is 0, since local time is the same as
    // UTC here. For NaN the number getters give NaN and the texts "Invalid Date". toJSON gives
    // null there, although toISOString raises a RangeError for the same value.
    const struct {
        const char* method;
        const char* value;
        const char* ofNaN;
    } cases[] = {
        {"valueOf", "951831930250", "NaN"},
        {"getTime", "951831930250", "NaN"},
        {"getFullYear", "2000", "NaN"},
        {"getUTCFullYear", "2000", "NaN"},
        {"getMonth", "1", "NaN"},
        {"getUTCMonth", "1", "NaN"},
        {"getDate", "29", "NaN"},
        {"getUTCDate", "29", "NaN"},
        {"getDay", "2", "NaN"},
        {"getUTCDay", "2", "NaN"},
        {"getHours", "13", "NaN"},
        {"getUTCHours", "13", "NaN"},
        {"getMinutes", "45", "NaN"},
        {"getUTCMinutes", "45", "NaN"},
        {"getSeconds", "30", "NaN"},
        {"getUTCSeconds", "30", "NaN"},
        {"getMilliseconds", "250", "NaN"},
        {"getUTCMilliseconds", "250", "NaN"},
        {"getTimezoneOffset", "0", "NaN"},
        {"toString", "'Tue, 29 Feb 2000 13:45:30 GMT'", "'Invalid Date'"},
        {"toUTCString", "'Tue, 29 Feb 2000 13:45:30 GMT'", "'Invalid Date'"},
        {"toLocaleString", "'Tue, 29 Feb 2000 13:45:30 GMT'", "'Invalid Date'"},
        {"toDateString", "'Tue Feb 29 2000'", "'Invalid Date'"},
        {"toLocaleDateString", "'Tue Feb 29 2000'", "'Invalid Date'"},
        {"toTimeString", "'13:45:30 GMT'", "'Invalid Date'"},
        {"toLocaleTimeString", "'13:45:30 GMT'", "'Invalid Date'"},
        {"toJSON", "'2000-02-29T13:45:30.250Z'", "null"},
    };
    KZRValue date = New({Num(LEAP_DAY)}), invalid = New({Num(NaN)});
    // One capture spans all the rows: no getter or text method may raise an error, not even for
    // NaN or on the prototype.
    KZErrorCapture errors;
    for (const auto& c : cases) {
        EXPECT_EQ(Val(Call(date.pObj, c.method)), c.value) << c.method;
        EXPECT_EQ(Val(Call(invalid.pObj, c.method)), c.ofNaN) << c.method;
        // Date.prototype is a Date without a time value.
        EXPECT_EQ(Val(Call(JS_Standard_Builtin_Date_Prototype, c.method)), c.ofNaN) << c.method;
    }
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    KZRValue epoch = New({Num(0)});
    // The epoch was a Thursday, and the day of the month is padded to two digits.
    EXPECT_EQ(Val(Call(epoch.pObj, "toString")), "'Thu, 01 Jan 1970 00:00:00 GMT'");
    EXPECT_EQ(Val(Call(epoch.pObj, "toDateString")), "'Thu Jan 01 1970'");
}

TEST_F(DateObjects, SettersRebuildTheTimeValue)
{
    // Arguments that are left out keep the current fields, but a missing first one gives NaN.
    // Fields run over: minute -1 turns 13:45:30.250 into 12:59:30.250, and 29 February moved to
    // 2001 becomes 1 March. An invalid Date stays NaN under most setters; setFullYear starts again
    // from time 0, so 2000 gives 1 January at midnight, and setTime replaces the value outright.
    const struct {
        double time;
        const char* method;
        std::vector<KZRValue> args;
        const char* result;
    } cases[] = {
        {LEAP_DAY, "setTime", {Num(1.5)}, "1"},
        {LEAP_DAY, "setTime", {Num(8.64e15 + 1)}, "NaN"},
        {LEAP_DAY, "setTime", {}, "NaN"},
        {LEAP_DAY, "setMilliseconds", {Num(999)}, "951831930999"},
        {LEAP_DAY, "setUTCMilliseconds", {Num(1000)}, "951831931000"},
        {LEAP_DAY, "setMilliseconds", {}, "NaN"},
        {LEAP_DAY, "setSeconds", {Num(0)}, "951831900250"},
        {LEAP_DAY, "setUTCSeconds", {Num(0), Num(0)}, "951831900000"},
        {LEAP_DAY, "setMinutes", {Num(0), Num(0), Num(0)}, "951829200000"},
        {LEAP_DAY, "setUTCMinutes", {Num(-1)}, "951829170250"},
        {LEAP_DAY, "setHours", {Num(0)}, "951785130250"},
        {LEAP_DAY, "setUTCHours", {Num(24), Num(0), Num(0), Num(0)}, "951868800000"},
        {LEAP_DAY, "setHours", {Str("1"), Num(NaN)}, "NaN"},
        {LEAP_DAY, "setDate", {Num(1)}, "949412730250"},
        {LEAP_DAY, "setUTCDate", {Num(0)}, "949326330250"},
        {LEAP_DAY, "setMonth", {Num(0)}, "949153530250"},
        {LEAP_DAY, "setUTCMonth", {Num(12), Num(1)}, "978356730250"},
        {LEAP_DAY, "setFullYear", {Num(2001)}, "983454330250"},
        {LEAP_DAY, "setUTCFullYear", {Num(2004), Num(1.9), Num(29.9)}, "1078062330250"},
        {LEAP_DAY, "setFullYear", {Num(275761)}, "NaN"},
        {NaN, "setMilliseconds", {Num(1)}, "NaN"},
        {NaN, "setDate", {Num(1)}, "NaN"},
        {NaN, "setFullYear", {Num(2000)}, "946684800000"},
        {NaN, "setTime", {Num(5)}, "5"},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        // Setters change the object they are called on, so each row starts from a new Date.
        KZRValue date = New({Num(c.time)});
        EXPECT_EQ(Val(Call(date.pObj, c.method, c.args)), c.result) << c.method << " on " << c.time;
        // The setter must store the same value it returns; a result that was computed but not
        // written back would fail here.
        EXPECT_EQ(TimeOf(date), c.result) << c.method << " on " << c.time;
    }
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

// Every method but toISOString refuses a this whose class is not "Date".
TEST_F(DateObjects, MethodsRefuseOtherObjects)
{
    KZObjectBase* other = NewObject();
    // The object has a valid time value, so it can only be refused for its class, not for lack of
    // a number.
    other->Add("[[PrimitiveValue]]", 0.0, 0);
    for (const SJSDateMethod& m : g_JSDatePrototypeMethods) {
        // toISOString works on any this that holds a finite time value, so it is left out here and
        // has its own test.
        if (m.fn == JS_Date_toISOString)
            continue;
        KZErrorCapture errors;
        KZRValue result;
        // A setter that skipped the class check would store a value built from this 1, which the
        // last line of the test would notice.
        KZRValue arg(1);
        m.fn(result, reinterpret_cast<CInstance*>(other), nullptr, 1, &arg);
        EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception TypeError: NoMessage") << m.name;
        EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << m.name;
        m.fn(result, nullptr, nullptr, 1, &arg);
        // A null this is refused too. The capture is still the one from the call before, so the
        // count goes from 1 to 2.
        EXPECT_EQ(errors.Count(), 2) << m.name;
    }
    // After the whole table has run, the stored value is still the original 0: refused setters
    // wrote nothing.
    EXPECT_EQ(Show(*JS_OwnEntry(other, "[[PrimitiveValue]]")), "0:0");
}

} // namespace
