// Array.prototype.sort: an in-place quicksort of the element store's cells, comparing by the
// elements' string forms or through a script comparator. The middle cell is swapped to the
// front as the pivot; only an element that sorts before the pivot moves, so equal elements are
// not kept in order. Ranges wait on a heap stack, left part first, which gives the comparisons
// of the recursive form without its depth. A comparator or a toString may change the array:
// the cells are read anew after every comparison, and a changed length stops the sort.

#include "core/ObjectBase.h"
#include "js/ArrayInternal.h"
#include "js/ArrayMethods.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/TypeConversions.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The result of a sort comparison.
enum E_MYSORTVAL {
    MYSORT_BEFORE = -1,
    MYSORT_SAME = 0,
    MYSORT_AFTER = 1,
    MYSORT_EXCEPTION = -4,  // stop: an exception is pending
    MYSORT_CONVERSION = -5, // stop: a value failed to convert
    MYSORT_CHANGED = -6,    // stop: the array's length changed under the sort
};

bool Stops(int c) { return c == MYSORT_EXCEPTION || c == MYSORT_CONVERSION || c == MYSORT_CHANGED; }

typedef E_MYSORTVAL (*TSortCompare)(RValue* arg, RValue* x, RValue* y);

// A conversion's or call's result code as a comparison result.
E_MYSORTVAL translate(int code) { return code == 2 ? MYSORT_EXCEPTION : code == 1 ? MYSORT_CONVERSION : MYSORT_SAME; }

// The default order: undefined last, then the texts of the string forms byte by byte. A hole is
// no undefined: it sorts as its string form "[[unknown]]".
E_MYSORTVAL SortCompare(RValue*, RValue* x, RValue* y)
{
    if ((x->kind & KIND_MASK) == KIND_UNDEFINED)
        return MYSORT_AFTER;
    if ((y->kind & KIND_MASK) == KIND_UNDEFINED)
        return MYSORT_BEFORE;
    RValue s[2];
    RValue* in[2] = {x, y};
    const char* text[2];
    E_MYSORTVAL result = MYSORT_SAME;
    for (int k = 0; k < 2; ++k) {
        RV_Clear(&s[k]);
        text[k] = "[[unknown]]";
        if ((in[k]->kind & KIND_MASK) == KIND_UNSET)
            continue;
        if ((in[k]->kind & KIND_MASK) == KIND_STRING) {
            // A string is its own string form.
            text[k] = RV_Text(in[k]) ? RV_Text(in[k]) : "";
            continue;
        }
        int code = result == MYSORT_SAME ? F_JS_ToString(s[k], in[k]) : 0;
        if (code != 0)
            result = translate(code);
        text[k] = RV_Text(&s[k]) ? RV_Text(&s[k]) : "";
    }
    if (result == MYSORT_SAME) {
        int c = strcmp(text[0], text[1]);
        result = c < 0 ? MYSORT_BEFORE : c > 0 ? MYSORT_AFTER : MYSORT_SAME;
    }
    FREE_RValue(&s[0]);
    FREE_RValue(&s[1]);
    return result;
}

// The script comparator's order: its result as a number, negative before, positive after; a
// result between -1 and 1 exclusive, and NaN, count as equal.
E_MYSORTVAL SortCompareProvided(RValue* comparator, RValue* x, RValue* y)
{
    if ((comparator->kind & KIND_MASK) != KIND_OBJECT || !comparator->pObj)
        return MYSORT_CONVERSION;
    RValue args[2], r, n;
    COPY_RValue(&args[0], x);
    COPY_RValue(&args[1], y);
    RV_Clear(&r);
    RV_Clear(&n);
    int code = Call_KZObjectBase(nullptr, &r, comparator->pObj, 2, args);
    if (code == 0)
        code = F_JS_ToNumber(n, r);
    // NOTE: the sign is taken from the truncated double: cut to 32 bits, 3e9 would sort before.
    double d = code == 0 && (n.kind & KIND_MASK) == KIND_NUMBER ? std::trunc(n.val) : 0.0;
    FREE_RValue(&args[0]);
    FREE_RValue(&args[1]);
    FREE_RValue(&r);
    FREE_RValue(&n);
    if (code != 0)
        return translate(code);
    return d < 0 ? MYSORT_BEFORE : d > 0 ? MYSORT_AFTER : MYSORT_SAME;
}

// The array being sorted and the store and length it had at the start. texts, when not empty,
// holds the string form of each cell, moved along with it.
struct CSortState {
    KZObjectBase* array;
    KZObjectBase* store;
    uint32_t length;
    RValue* arg;
    TSortCompare cmp;
    std::vector<RValue> texts;
};

// The default order of cells that are all primitive runs no script and sees no change, so each
// cell's string form is made once instead of at every comparison. Undefined and holes stay as
// they are: the comparison treats them itself.
void MakeTexts(CSortState& s)
{
    const RValue* cells = s.store->m_slots;
    for (uint32_t i = 0; i < s.length; ++i)
        if (!F_JS_IsPrimitive(cells[i]) && (cells[i].kind & KIND_MASK) != KIND_UNSET)
            return;
    s.texts.resize(s.length);
    for (uint32_t i = 0; i < s.length; ++i) {
        RValue& t = s.texts[i];
        RV_Clear(&t);
        uint32_t k = cells[i].kind & KIND_MASK;
        if (k == KIND_UNSET || k == KIND_UNDEFINED)
            t.kind = k;
        else
            F_JS_ToString(t, const_cast<RValue*>(&cells[i]));
    }
}

void myswap(CSortState& s, uint32_t i, uint32_t j)
{
    if (i == j)
        return;
    if (!s.texts.empty())
        std::swap(s.texts[i], s.texts[j]);
    RValue* cells = s.store->m_slots;
    RValue t = cells[i];
    cells[i] = cells[j];
    cells[j] = t;
    JS_RetargetOwner(&cells[i], (uintptr_t)&cells[j]);
    JS_RetargetOwner(&cells[j], (uintptr_t)&cells[i]);
}

// Compares cell i with cell pivot (copies: the comparison may change the cells), then checks
// that the array still has its store and length.
int Compare(CSortState& s, uint32_t i, uint32_t pivot)
{
    if (!s.texts.empty())
        return SortCompare(nullptr, &s.texts[i], &s.texts[pivot]);
    RValue x, y;
    COPY_RValue(&x, &s.store->m_slots[i]);
    COPY_RValue(&y, &s.store->m_slots[pivot]);
    // Only script code can change the array: a comparator, or an object's toString.
    bool script = s.arg || (x.kind & KIND_MASK) == KIND_OBJECT || (y.kind & KIND_MASK) == KIND_OBJECT;
    int c = s.cmp(s.arg, &x, &y);
    FREE_RValue(&x);
    FREE_RValue(&y);
    if (Stops(c))
        return c;
    if (script && (JS_ArrayStore(s.array) != s.store || (uint32_t)s.store->m_numSlots != s.length))
        return MYSORT_CHANGED;
    return c;
}

// Sorts cells left to right inclusive.
int mysort(CSortState& s, int64_t left, int64_t right)
{
    std::vector<std::pair<int64_t, int64_t>> ranges;
    ranges.emplace_back(left, right);
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (lo >= hi)
            continue;
        int64_t mid = (lo + hi) / 2;
        myswap(s, (uint32_t)lo, (uint32_t)mid);
        int64_t last = lo;
        for (int64_t i = lo + 1; i <= hi; ++i) {
            int c = Compare(s, (uint32_t)i, (uint32_t)lo);
            if (Stops(c))
                return c;
            if (c < 0)
                myswap(s, (uint32_t)++last, (uint32_t)i);
        }
        myswap(s, (uint32_t)lo, (uint32_t)last);
        // The left part goes on top: it is sorted whole before the right part starts.
        ranges.emplace_back(last + 1, hi);
        ranges.emplace_back(lo, last - 1);
    }
    return MYSORT_SAME;
}

} // namespace

void JS_Array_prototype_sort(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayObjectThis(self);
    if (!obj)
        return;
    CSortState s = {obj, JS_ArrayStore(obj), 0, nullptr, SortCompare, {}};
    s.length = (uint32_t)s.store->m_numSlots;
    if (argc >= 1 && args) {
        if (!JS_IsCallable(args[0])) {
            JSThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        s.arg = &args[0];
        s.cmp = SortCompareProvided;
    }
    if (!s.arg)
        MakeTexts(s);
    int r = mysort(s, 0, (int64_t)s.length - 1);
    for (RValue& t : s.texts)
        FREE_RValue(&t);
    if (r == MYSORT_EXCEPTION)
        return;
    if (r == MYSORT_CONVERSION) {
        JSThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    if (r == MYSORT_CHANGED) {
        JSThrowTypeError("Array changed during sort");
        return;
    }
    JS_SetObjectResult(result, obj);
}
