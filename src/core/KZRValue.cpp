// The operators of compiled code's value class and its text builder. The kind of the left value
// never changes: an int32 plus a double stays an int32. Int32 and int64 arithmetic wraps.

#include "core/KZRValue.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/TextHelpers.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

double g_QSLMathEpsilon = 1e-10;

namespace {

// The arithmetic of a compound operator in each number kind: doubles as they are, int32 and
// int64 wrapping.
struct SAdd {
    static double Real(double a, double b) { return a + b; }
    static int32_t Int32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
    static int64_t Int64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a + (uint64_t)b); }
};
struct SSubtract {
    static double Real(double a, double b) { return a - b; }
    static int32_t Int32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
    static int64_t Int64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a - (uint64_t)b); }
};
struct SMultiply {
    static double Real(double a, double b) { return a * b; }
    static int32_t Int32(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
    static int64_t Int64(int64_t a, int64_t b) { return (int64_t)((uint64_t)a * (uint64_t)b); }
};

// Applies Op to v and r in v's own kind (low 24 bits), r converted to that kind. False, v
// unchanged, when v is not a number, bool, int32 or int64.
template <class Op>
bool ApplyInOwnKind(KZRValue& v, const RValue& r)
{
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        v.val = Op::Real(v.val, REAL_RValue(&r));
        return true;
    case KIND_INT32:
        v.v32 = Op::Int32(v.v32, INT32_RValue(&r));
        return true;
    case KIND_INT64:
        v.v64 = Op::Int64(v.v64, INT64_RValue(&r));
        return true;
    default:
        return false;
    }
}

// Adds delta (1 or -1) to v in its own kind, as ApplyInOwnKind<SAdd>.
bool StepInOwnKind(KZRValue& v, int delta)
{
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        v.val += delta;
        return true;
    case KIND_INT32:
        v.v32 = SAdd::Int32(v.v32, delta);
        return true;
    case KIND_INT64:
        v.v64 = SAdd::Int64(v.v64, delta);
        return true;
    default:
        return false;
    }
}

// Replaces v's string by the concatenation of its text and right (either may be null).
void Concatenate(RValue* v, const char* right)
{
    const char* left = RV_Text(v);
    char* joined = KZQSL_AddString(left, right);
    KZAdoptString(v, joined, joined ? (int32_t)strlen(joined) : 0);
}

bool IsNumberKind(uint32_t k) { return k == KIND_NUMBER || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL; }

} // namespace

// ---- Increments ----

KZRValue& KZRValue::operator++()
{
    if (!StepInOwnKind(*this, 1))
        KZOpError("++", this, this);
    return *this;
}

KZRValue& KZRValue::operator--()
{
    if (!StepInOwnKind(*this, -1))
        KZOpError("--", this, this);
    return *this;
}

KZRValue KZRValue::operator++(int)
{
    KZRValue old(*this);
    ++*this;
    return old;
}

KZRValue KZRValue::operator--(int)
{
    KZRValue old(*this);
    --*this;
    return old;
}

// ---- Compound operators on plain numbers and texts (the whole kind word is tested) ----

// Every int converts exactly to a double and back, so the double form gives the same result.
KZRValue& KZRValue::operator+=(int i) { return *this += (double)i; }

KZRValue& KZRValue::operator+=(double d)
{
    switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
        val += d;
        break;
    case KIND_INT32:
        v32 = SAdd::Int32(v32, KZDoubleToInt32(d));
        break;
    case KIND_INT64:
        v64 = SAdd::Int64(v64, KZDoubleToInt64(d));
        break;
    case KIND_STRING:
        KZError("unable to add a number to string");
        break;
    default:
        break;
    }
    return *this;
}

KZRValue& KZRValue::operator+=(const char* text)
{
    switch (kind) {
    case KIND_NUMBER:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64:
        KZError("unable to add a string to a number");
        break;
    case KIND_STRING:
        Concatenate(this, text);
        break;
    default:
        break;
    }
    return *this;
}

// ---- Compound operators on values (the low 24 bits of the kind are tested) ----

KZRValue& KZRValue::AddValue(const KZRValue& r)
{
    if ((kind & KIND_MASK) == KIND_STRING) {
        uint32_t rk = r.kind & KIND_MASK;
        if (rk == KIND_STRING)
            Concatenate(this, RV_Text(&r));
        else if (IsNumberKind(rk))
            KZError("unable to add a number to string");
    } else if (!ApplyInOwnKind<SAdd>(*this, r)) {
        KZOpError("+=", this, &r);
    }
    return *this;
}

KZRValue& KZRValue::operator-=(const KZRValue& r)
{
    if (!ApplyInOwnKind<SSubtract>(*this, r))
        KZOpError("-=", this, &r);
    return *this;
}

KZRValue& KZRValue::operator*=(const KZRValue& r)
{
    if (!ApplyInOwnKind<SMultiply>(*this, r))
        KZOpError("*=", this, &r);
    return *this;
}

// ---- Two-operand operators ----

KZRValue KZRValue_Plus(const KZRValue& a, int i)
{
    KZRValue r(a);
    r += i;
    return r;
}

KZRValue KZRValue_Plus(const KZRValue& a, const KZRValue& b)
{
    KZRValue r(a);
    r += b;
    return r;
}

KZRValue KZRValue_Minus(const KZRValue& a, int i)
{
    KZRValue r(a);
    r -= KZRValue((double)i);
    return r;
}

KZRValue KZRValue_Minus(const KZRValue& a, const KZRValue& b)
{
    KZRValue r(a);
    r -= b;
    return r;
}

KZRValue KZRValue_Times(const KZRValue& a, int i)
{
    KZRValue r(a);
    r *= KZRValue((double)i);
    return r;
}

KZRValue KZRValue_Times(const KZRValue& a, double d)
{
    KZRValue r(a);
    r *= KZRValue(d);
    return r;
}

KZRValue KZRValue_Times(const KZRValue& a, const KZRValue& b)
{
    KZRValue r(a);
    r *= b;
    return r;
}

bool operator==(const KZRValue& a, int i)
{
    switch (a.kind) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
        return std::fabs(REAL_RValue(&a) - (double)i) <= g_QSLMathEpsilon;
    default:
        return false;
    }
}

// ---- Errors ----

void KZOpError(const char* op, const KZRValue* lhs, const KZRValue* rhs)
{
    KZStrBuilder l, r;
    l << *lhs;
    r << *rhs;
    KZError("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, l.m_pText ? l.m_pText : "",
            (int)(lhs->kind & KIND_MASK), r.m_pText ? r.m_pText : "", (int)(rhs->kind & KIND_MASK));
}

// ---- Text builder ----

char* KZStrBuilder::ensureSpace(int n)
{
    if ((int64_t)m_capacity - m_length - 1 < n) {
        int64_t cap = (int64_t)(m_capacity ? m_capacity : n) * 3 / 2;
        if (cap < (int64_t)n + m_length)
            cap = ((int64_t)n + m_length) * 3 / 2;
        // NOTE: room for nothing in an empty builder still needs a block for the terminator.
        if (cap < 1)
            cap = 1;
        if (cap > INT32_MAX)
            cap = INT32_MAX;
        char* grown = (char*)KZAlloc((size_t)cap);
        if (m_pText)
            memcpy(grown, m_pText, (size_t)m_length + 1);
        else
            grown[0] = 0;
        KZFree(m_pText);
        m_pText = grown;
        m_capacity = (int32_t)cap;
    }
    return m_pText + m_length;
}

KZStrBuilder& KZStrBuilder::operator<<(const char* text)
{
    if (!text)
        return *this;
    size_t n = strlen(text);
    if (n >= (size_t)INT32_MAX - 2 - (size_t)m_length) {
        KZError("string too long");
        return *this;
    }
    memcpy(ensureSpace((int)n + 1), text, n + 1);
    m_length += (int32_t)n;
    return *this;
}

KZStrBuilder& KZStrBuilder::operator<<(int i)
{
    char digits[34];
    return *this << kzitoa(i, digits, 10);
}

KZStrBuilder& KZStrBuilder::operator<<(const KZRValue& v)
{
    int capacity = 256;
    char* buffer = (char*)KZAlloc((size_t)capacity);
    char* cursor = buffer;
    buffer[0] = 0;
    STRING_RValue(&cursor, &buffer, &capacity, &v);
    *this << buffer;
    KZFree(buffer);
    return *this;
}
