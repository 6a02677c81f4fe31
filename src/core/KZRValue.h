// The value class of compiled code: exactly the fields of RValue, with release on destruction,
// counted copies, the arithmetic and comparison operators, and a growable text builder.
// Shared by the runner and the compiled project.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// The tolerance of numeric comparisons in compiled code (1e-10 at start).
extern double g_QSLMathEpsilon;

struct KZRValue : RValue {
    // A fresh value is undefined.
    KZRValue()
    {
        v64 = 0;
        flags = 0;
        kind = KIND_UNDEFINED;
    }
    // A number value.
    explicit KZRValue(double d)
    {
        val = d;
        flags = 0;
        kind = KIND_NUMBER;
    }
    KZRValue(const KZRValue& o) { __localCopy(o); }
    // Takes o's content (and array ownership); o is left undefined.
    KZRValue(KZRValue&& o) noexcept
    {
        v64 = o.v64;
        flags = o.flags;
        kind = o.kind;
        if ((kind & KIND_MASK) == KIND_ARRAY && pRefArray && pRefArray->m_pOwner == &o)
            pRefArray->m_pOwner = this;
        RV_Clear(&o);
    }
    ~KZRValue()
    {
        if (RV_HoldsRef(this))
            FREE_RValue__Pre(this);
    }

    // Releases the old content and takes a counted copy of o (nothing on self-assignment).
    KZRValue& operator=(const KZRValue& o)
    {
        ASSIGN_RValue(this, &o);
        return *this;
    }
    // Releases the old content and becomes a new string holding a copy of text.
    KZRValue& operator=(const char* text)
    {
        KZCreateString(this, text);
        return *this;
    }
    // The counted copy of o into this value, which holds nothing.
    void __localCopy(const KZRValue& o) { COPY_RValue(this, &o); }

    // Add or subtract 1 (number, bool, int32, int64); any other kind is an operator error.
    KZRValue& operator++();
    KZRValue& operator--();
    KZRValue operator++(int);
    KZRValue operator--(int);

    // Compound operators, as compiled code combines kinds.
    KZRValue& operator+=(int i);
    KZRValue& operator+=(double d);
    KZRValue& operator+=(const char* text);
    KZRValue& operator+=(const KZRValue& r)
    {
        if ((kind & KIND_MASK) == KIND_NUMBER && (r.kind & KIND_MASK) == KIND_NUMBER) {
            val += r.val;
            return *this;
        }
        return AddValue(r);
    }
    KZRValue& operator-=(const KZRValue& r);
    KZRValue& operator*=(const KZRValue& r);

private:
    KZRValue& AddValue(const KZRValue& r);
};
static_assert(sizeof(KZRValue) == sizeof(RValue), "KZRValue is an RValue");

// New values: a copy of the left operand to which the compound operator is applied. The number
// cases are worked here (a's flags and kind word kept, as in the copy); the rest out of line.
KZRValue KZRValue_Plus(const KZRValue& a, int i);
KZRValue KZRValue_Plus(const KZRValue& a, const KZRValue& b);
KZRValue KZRValue_Minus(const KZRValue& a, int i);
KZRValue KZRValue_Minus(const KZRValue& a, const KZRValue& b);
KZRValue KZRValue_Times(const KZRValue& a, int i);
KZRValue KZRValue_Times(const KZRValue& a, double d);
KZRValue KZRValue_Times(const KZRValue& a, const KZRValue& b);

// A copy of a holding the number d.
inline KZRValue KZRValue_WithNumber(const KZRValue& a, double d)
{
    KZRValue r(d);
    r.flags = a.flags;
    r.kind = a.kind;
    return r;
}
inline bool KZRValue_IsNumber(const KZRValue& v) { return (v.kind & KIND_MASK) == KIND_NUMBER; }

// NOTE: a += int takes the number path only for the exact kind word KIND_NUMBER (as += double
// does); the others test the kind's low 24 bits.
inline KZRValue operator+(const KZRValue& a, int i)
{
    return a.kind == KIND_NUMBER ? KZRValue_WithNumber(a, a.val + (double)i) : KZRValue_Plus(a, i);
}
inline KZRValue operator+(const KZRValue& a, const KZRValue& b)
{
    return KZRValue_IsNumber(a) && KZRValue_IsNumber(b) ? KZRValue_WithNumber(a, a.val + b.val) : KZRValue_Plus(a, b);
}
inline KZRValue operator-(const KZRValue& a, int i)
{
    return KZRValue_IsNumber(a) ? KZRValue_WithNumber(a, a.val - (double)i) : KZRValue_Minus(a, i);
}
inline KZRValue operator-(const KZRValue& a, const KZRValue& b)
{
    return KZRValue_IsNumber(a) && KZRValue_IsNumber(b) ? KZRValue_WithNumber(a, a.val - b.val) : KZRValue_Minus(a, b);
}
inline KZRValue operator*(const KZRValue& a, int i)
{
    return KZRValue_IsNumber(a) ? KZRValue_WithNumber(a, a.val * (double)i) : KZRValue_Times(a, i);
}
inline KZRValue operator*(const KZRValue& a, double d)
{
    return KZRValue_IsNumber(a) ? KZRValue_WithNumber(a, a.val * d) : KZRValue_Times(a, d);
}
inline KZRValue operator*(const KZRValue& a, const KZRValue& b)
{
    return KZRValue_IsNumber(a) && KZRValue_IsNumber(b) ? KZRValue_WithNumber(a, a.val * b.val) : KZRValue_Times(a, b);
}
// True for a number, int32, int64 or bool within g_QSLMathEpsilon of i; false for other kinds.
bool operator==(const KZRValue& a, int i);

// Reports an operator applied to kinds it does not accept (through KZError).
void KZOpError(const char* op, const KZRValue* lhs, const KZRValue* rhs);

// A growable text buffer {text, capacity, length} for building strings in compiled code.
struct KZStrBuilder {
    char* m_pText = nullptr;
    int32_t m_capacity = 0;
    int32_t m_length = 0;

    KZStrBuilder() = default;
    KZStrBuilder(const KZStrBuilder&) = delete;
    KZStrBuilder& operator=(const KZStrBuilder&) = delete;
    ~KZStrBuilder() { KZFree(m_pText); }

    // Room for n more bytes (grown by half as needed); the position at the current length.
    char* ensureSpace(int n);
    // Appends a text (null is ignored).
    KZStrBuilder& operator<<(const char* text);
    // Appends an integer in decimal.
    KZStrBuilder& operator<<(int i);
    // Appends a value's text form.
    KZStrBuilder& operator<<(const KZRValue& v);
};
