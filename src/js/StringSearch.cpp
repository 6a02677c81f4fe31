// String.prototype's search and cutting methods: indexOf, lastIndexOf, search and match over
// UTF-16 units (a naive literal search), localeCompare over bytes, and slice and substring,
// whose cuts go back to UTF-8 through the UTF-16 copy (a cut pair leaves a lone surrogate).

#include "js/StringSearch.h"

#include "core/KZRValue.h"
#include "js/ArrayObjects.h"
#include "js/NativeArgs.h"
#include "js/StringObjects.h"
#include "js/StringUtf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Whether the units of t occur in s at k (k + t's length within s).
bool MatchesAt(const C_UTF16String& s, const C_UTF16String& t, int k)
{
    return t.m_length == 0 || memcmp(s.m_pUnits + k, t.m_pUnits, (size_t)t.m_length * 2) == 0;
}

// The first k from start (0 <= start <= s's length) at which t occurs; -1 when none.
int FindForward(const C_UTF16String& s, const C_UTF16String& t, int start)
{
    for (int k = start; (int64_t)k + t.m_length <= s.m_length; ++k)
        if (MatchesAt(s, t, k))
            return k;
    return -1;
}

// The texts a search works on: this text and ToString of the search value. False when the
// method stops.
bool SearchTexts(CInstance* self, int argc, RValue* args, KZRValue& subject, KZRValue& search)
{
    return JS_StringSelfText(self, subject) && JS_StringText(*JS_ArgCell(argc, args, 0), search);
}

void SetNumber(RValue& result, double d)
{
    FREE_RValue(&result);
    RV_SetReal(&result, d);
}

// The start and end positions of slice and substring: args[0], and args[1] unless it is
// undefined (then the length).
bool CutPositions(int argc, RValue* args, int length, int* start, int* end)
{
    if (!JS_StringArgPosition(*JS_ArgCell(argc, args, 0), start))
        return false;
    RValue* e = JS_ArgCell(argc, args, 1);
    if (RV_Kind(e) == KIND_UNDEFINED) {
        *end = length;
        return true;
    }
    return JS_StringArgPosition(*e, end);
}

} // namespace

void JS_String_prototype_indexOf(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, search;
    int pos = 0;
    if (!SearchTexts(self, argc, args, subject, search) || (argc >= 2 && !JS_StringArgPosition(*JS_ArgCell(argc, args, 1), &pos)))
        return;
    C_UTF16String s(RV_Text(&subject)), t(RV_Text(&search));
    int start = std::min(std::max(pos, 0), s.m_length);
    SetNumber(result, FindForward(s, t, start));
}

void JS_String_prototype_lastIndexOf(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, search;
    int pos = INT32_MAX;
    if (!SearchTexts(self, argc, args, subject, search) || (argc >= 2 && !JS_StringArgPosition(*JS_ArgCell(argc, args, 1), &pos)))
        return;
    C_UTF16String s(RV_Text(&subject)), t(RV_Text(&search));
    // No clamp from below: a negative position finds nothing, even for the empty text.
    int start = std::min(pos, s.m_length - t.m_length);
    int found = -1;
    for (int k = start; k >= 0 && found < 0; --k)
        if (MatchesAt(s, t, k))
            found = k;
    SetNumber(result, found);
}

void JS_String_prototype_localeCompare(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, other;
    if (!SearchTexts(self, argc, args, subject, other))
        return;
    const char* a = RV_Text(&subject);
    const char* b = RV_Text(&other);
    SetNumber(result, strcmp(a ? a : "", b ? b : ""));
}

void JS_String_prototype_slice(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject;
    if (!JS_StringSelfText(self, subject))
        return;
    C_UTF16String s(RV_Text(&subject));
    int64_t n = s.m_length;
    int start = 0, end = 0;
    if (!CutPositions(argc, args, s.m_length, &start, &end))
        return;
    int64_t from = start < 0 ? std::max<int64_t>(n + start, 0) : std::min<int64_t>(start, n);
    int64_t to = end < 0 ? std::max<int64_t>(n + end, 0) : std::min<int64_t>(end, n);
    s.ToUTF8(result, (int)from, (int)std::max<int64_t>(to - from, 0));
}

void JS_String_prototype_substring(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject;
    if (!JS_StringSelfText(self, subject))
        return;
    C_UTF16String s(RV_Text(&subject));
    int start = 0, end = 0;
    if (!CutPositions(argc, args, s.m_length, &start, &end))
        return;
    int a = std::min(std::max(start, 0), s.m_length);
    int b = std::min(std::max(end, 0), s.m_length);
    s.ToUTF8(result, std::min(a, b), std::max(a, b) - std::min(a, b));
}

void JS_String_prototype_search(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, search;
    if (!SearchTexts(self, argc, args, subject, search))
        return;
    C_UTF16String s(RV_Text(&subject)), t(RV_Text(&search));
    SetNumber(result, FindForward(s, t, 0));
}

void JS_String_prototype_match(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, search;
    if (!SearchTexts(self, argc, args, subject, search))
        return;
    C_UTF16String s(RV_Text(&subject)), t(RV_Text(&search));
    if (FindForward(s, t, 0) < 0) {
        FREE_RValue(&result);
        result.kind = KIND_NULL;
        return;
    }
    KZRValue array;
    F_JSNewArray_NoArguments(array, nullptr, nullptr, 0, nullptr);
    if (RV_Kind(&array) == KIND_OBJECT && array.pObj)
        JS_Array_Put(array.pObj, &search, "0");
    FREE_RValue(&result);
    COPY_RValue(&result, &array);
}
