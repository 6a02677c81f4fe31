// The methods of Number.prototype: the radix, locale and primitive readers that insist on a
// Number this, and the fixed, exponential and precision texts that take any this holding a
// numeric "[[PrimitiveValue]]".

#include "js/NumberObjects.h"

#include "core/ObjectBase.h"
#include "js/Exceptions.h"
#include "js/NumberFormatting.h"
#include "js/ObjectModel.h"
#include "js/TypeConversions.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The this object's own numeric "[[PrimitiveValue]]" into *v; false without one (no object,
// no entry, or an entry that holds no number).
bool PrimitiveNumber(CInstance* self, double* v)
{
    auto* obj = reinterpret_cast<KZObjectBase*>(self);
    const RValue* entry = obj ? JS_OwnEntry(obj, "[[PrimitiveValue]]") : nullptr;
    if (!entry || (entry->kind & KIND_MASK) != KIND_NUMBER)
        return false;
    *v = entry->val;
    return true;
}

// The wrapped number of a this whose own class is "Number"; a TypeError with message
// otherwise, and false.
bool NumberThis(CInstance* self, const char* message, double* v)
{
    auto* obj = reinterpret_cast<KZObjectBase*>(self);
    if (obj && JS_HasClass(obj, "Number") && PrimitiveNumber(self, v))
        return true;
    JSThrowTypeError(message);
    return false;
}

// A method's argument as an integer: ToNumber (its failure ignored, reading as 0); NaN gives 0,
// zeros and infinities stay, any other value keeps its sign and takes the magnitude of its
// truncation to int32, so that 2^31 and beyond fail every range check. False when an
// exception is pending.
bool ArgInteger(RValue& arg, double* out)
{
    // n stays the 0 when the conversion fails, and is a number otherwise.
    RValue n;
    RV_SetReal(&n, 0.0);
    if (F_JS_ToNumber(n, arg) == 2)
        return false;
    const double x = n.val;
    if (std::isnan(x))
        *out = 0.0;
    else if (x == 0.0 || std::isinf(x))
        *out = x;
    else {
        int32_t t = x > -2147483649.0 && x < 2147483648.0 ? (int32_t)x : INT32_MIN;
        *out = std::copysign(std::fabs((double)t), x);
    }
    return true;
}

bool IsUndefined(const RValue& v) { return (v.kind & KIND_MASK) == KIND_UNDEFINED; }

// The decimal text of v into result.
void DecimalText(RValue& result, double v)
{
    RValue number;
    RV_SetReal(&number, v);
    F_JS_ToString(result, &number);
}

void SetText(RValue& result, const std::string& text) { KZCreateString(&result, text.c_str()); }

// What the formatting methods check before formatting: digits from low to 20 (else a
// RangeError with rangeMessage), then a this with a numeric primitive (else TypeError
// "NoMessage"), read into *v.
bool FormattingInputs(CInstance* self, double digits, double low, const char* rangeMessage, double* v)
{
    if (!(digits >= low && digits <= 20.0)) {
        JSThrowRangeError(rangeMessage);
        return false;
    }
    if (!PrimitiveNumber(self, v)) {
        JSThrowTypeError("NoMessage");
        return false;
    }
    return true;
}

} // namespace

void JS_Number_Prototype_toString(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    double v;
    if (!NumberThis(self, "Cannot use Number.prototype.toString on an object which is not of type Number.", &v))
        return;
    // Only a single defined argument selects a radix.
    if (argc != 1 || !args || IsUndefined(args[0])) {
        DecimalText(result, v);
        return;
    }
    double radix;
    if (!ArgInteger(args[0], &radix))
        return;
    if (radix == 10.0) {
        DecimalText(result, v);
        return;
    }
    if (!(radix >= 2.0 && radix <= 36.0)) {
        JSThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    SetText(result, JS_NumberToRadixText(v, (int)radix));
}

void JS_Number_Prototype_toLocaleString(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    double v;
    if (NumberThis(self, "NoMessage", &v))
        DecimalText(result, v);
}

void JS_Number_Prototype_valueOf(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    double v;
    if (!NumberThis(self, "NoMessage", &v))
        return;
    FREE_RValue(&result);
    RV_SetReal(&result, v);
}

void JS_Number_Prototype_toFixed(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    double f = 0.0, v;
    if (argc > 0 && args && !ArgInteger(args[0], &f))
        return;
    if (!FormattingInputs(self, f, 0.0, "Number.prototype.toFixed fraction digits should be >= 1 and <= 20", &v))
        return;
    if (std::isnan(v))
        SetText(result, "NaN");
    else if (std::fabs(v) >= 1e21)
        DecimalText(result, v);
    else
        SetText(result, JS_FormatDouble("%.*f", (int)f, v));
}

void JS_Number_Prototype_toExponential(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    double f = 5.0, v;
    if (argc > 0 && args && !IsUndefined(args[0]) && !ArgInteger(args[0], &f))
        return;
    if (!FormattingInputs(self, f, 0.0, "Number.prototype.toExponential fraction digits should be >= 1 and <= 20", &v))
        return;
    if (std::isnan(v) || std::isinf(v))
        DecimalText(result, v);
    else
        SetText(result, JS_FormatDouble("%.*e", (int)f, v));
}

void JS_Number_Prototype_toPrecision(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    const bool absent = argc <= 0 || !args || IsUndefined(args[0]);
    // An absent precision passes the range check.
    double p = 1.0, v;
    if (!absent && !ArgInteger(args[0], &p))
        return;
    if (!FormattingInputs(self, p, 1.0, "Number.prototype.toPrecision fraction digits should be > 1 and <= 20", &v))
        return;
    if (absent || std::isnan(v) || std::isinf(v))
        DecimalText(result, v);
    else
        SetText(result, JS_NumberToPrecisionText(v, (int)p));
}
