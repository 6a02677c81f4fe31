// String.prototype's split and replace over UTF-8 bytes: split walks byte positions (so an
// empty separator cuts multi-byte characters into single bytes), replace replaces the first
// occurrence only, with a text pattern or a function's result.

#include "js/StringSplitReplace.h"

#include "core/KZRValue.h"
#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/StringObjects.h"
#include "js/TypeConversions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The byte index after separator r (rLen bytes) at q in s (sLen bytes); -1 when it is not there.
int64_t MatchEnd(const char* s, size_t sLen, size_t q, const char* r, size_t rLen)
{
    if (q + rLen > sLen || memcmp(s + q, r, rLen) != 0)
        return -1;
    return (int64_t)(q + rLen);
}

// Appends a new string of the bytes [from, to) of s to array at the index count.
void Append(KZObjectBase* array, const char* s, size_t from, size_t to, uint32_t count)
{
    KZRValue piece;
    piece = std::string(s + from, to - from).c_str();
    char name[16];
    snprintf(name, sizeof name, "%u", count);
    JS_Array_Put(array, &piece, name);
}

// The split limit of args[1] (ToUint32); false when the method stops.
bool Limit(RValue& v, uint32_t* limit)
{
    KZRValue n;
    int code = F_JS_ToUint32(n, v);
    if (code == 1)
        JSThrowTypeError("NoMessage");
    if (code != 0 || g_fDoExceptionUnwind)
        return false;
    *limit = (uint32_t)n.val;
    return true;
}

// The replacement text r with its "$" patterns expanded, for the match [at, at + matchLen) of s.
std::string Expand(const char* r, const char* s, size_t at, size_t matchLen)
{
    std::string out;
    for (const char* p = r; *p; ++p) {
        if (*p != '$' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case '$':
            out += '$';
            break;
        case '&':
            out.append(s + at, matchLen);
            break;
        case '`':
            out.append(s, at);
            break;
        case '\'':
            out += s + at + matchLen;
            break;
        default:
            out += '$';
            out += *p;
            break;
        }
    }
    return out;
}

} // namespace

CSplitMatch* JS_SplitMatch(const char* s, int q, const char* r)
{
    if (!s || !r || q < 0)
        return nullptr;
    int64_t end = MatchEnd(s, strlen(s), (size_t)q, r, strlen(r));
    if (end < 0)
        return nullptr;
    return new CSplitMatch{(int32_t)end, nullptr};
}

void JS_String_prototype_split(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, separator, array;
    if (!JS_StringSelfText(self, subject))
        return;
    F_JSNewArray_NoArguments(array, nullptr, nullptr, 0, nullptr);
    uint32_t limit = UINT32_MAX;
    if (argc >= 2 && !Limit(*JS_ArgCell(argc, args, 1), &limit))
        return;
    if (!JS_StringText(*JS_ArgCell(argc, args, 0), separator))
        return;
    FREE_RValue(&result);
    COPY_RValue(&result, &array);
    KZObjectBase* a = RV_Kind(&array) == KIND_OBJECT ? array.pObj : nullptr;
    if (limit == 0 || !a)
        return;
    const char* s = RV_Text(&subject);
    const char* r = RV_Text(&separator);
    s = s ? s : "";
    r = r ? r : "";
    size_t sLen = strlen(s), rLen = strlen(r);
    if (argc == 0) {
        Append(a, s, 0, sLen, 0);
        return;
    }
    if (sLen == 0) {
        if (rLen != 0)
            Append(a, s, 0, 0, 0);
        return;
    }
    uint32_t count = 0;
    size_t p = 0, q = 0;
    while (q != sLen) {
        int64_t e = MatchEnd(s, sLen, q, r, rLen);
        if (e < 0 || (size_t)e == p) {
            ++q;
            continue;
        }
        Append(a, s, p, q, count);
        if (++count == limit)
            return;
        p = (size_t)e;
        q = p;
    }
    Append(a, s, p, sLen, count);
}

void JS_String_prototype_replace(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZRValue subject, search;
    if (!JS_StringSelfText(self, subject) || !JS_StringText(*JS_ArgCell(argc, args, 0), search))
        return;
    const char* s = RV_Text(&subject);
    const char* pattern = RV_Text(&search);
    s = s ? s : "";
    pattern = pattern ? pattern : "";
    const char* found = strstr(s, pattern);
    if (!found) {
        KZCreateString(&result, s);
        return;
    }
    size_t at = (size_t)(found - s), matchLen = strlen(pattern);
    RValue* replacement = JS_ArgCell(argc, args, 1);
    std::string text(s, at);
    if (JS_IsCallable(*replacement)) {
        KZRValue call[3], returned, piece;
        call[0] = pattern;
        RV_SetReal(&call[1], (double)at);
        call[2] = s;
        if (Call_KZObjectBase((KZObjectBase*)self, &returned, replacement->pObj, 3, call) == 2)
            return;
        if (!JS_StringText(returned, piece))
            return;
        text += RV_Text(&piece) ? RV_Text(&piece) : "";
    } else {
        KZRValue r;
        if (!JS_StringText(*replacement, r))
            return;
        text += Expand(RV_Text(&r) ? RV_Text(&r) : "", s, at, matchLen);
    }
    text += s + at + matchLen;
    KZCreateString(&result, text.c_str());
}
