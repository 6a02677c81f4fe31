// String.prototype's case maps (utf8proc's simple mappings, one code point to one) and trim
// (the eight white-space code points of the layer, no others).

#include "js/StringCase.h"

#include "core/KZRValue.h"
#include "js/CodepointIterator.h"
#include "js/StringObjects.h"
#include "js/StringUtf16.h"
#include "js/TypeConversions.h"

#include <string>

#include <utf8proc.h>

namespace {

// result becomes this text with every code point up to 0x10FFFF passed through map.
void MapCase(RValue& result, CInstance* self, utf8proc_int32_t (*map)(utf8proc_int32_t))
{
    KZRValue subject;
    if (!JS_StringSelfText(self, subject))
        return;
    std::string text;
    CCodepointIterator_UTF8 it(RV_Text(&subject));
    for (int cp = it.GetNext(); cp != 0; cp = it.GetNext())
        JS_AppendCodepointUTF8(text, cp <= 0x10FFFF ? (int)map(cp) : cp);
    KZCreateString(&result, text.c_str());
}

// The simple uppercase mapping. NOTE: utf8proc maps U+00DF (sharp s) to U+1E9E, which is
// not among the Unicode data's simple mappings (sharp s has none; its full mapping is "SS"):
// sharp s stays.
utf8proc_int32_t ToUpper(utf8proc_int32_t cp) { return cp == 0xDF ? cp : utf8proc_toupper(cp); }

} // namespace

void JS_String_prototype_toLowerCase(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    MapCase(result, self, utf8proc_tolower);
}

void JS_String_prototype_toUpperCase(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    MapCase(result, self, ToUpper);
}

void JS_String_prototype_toLocaleLowerCase(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    MapCase(result, self, utf8proc_tolower);
}

void JS_String_prototype_toLocaleUpperCase(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    MapCase(result, self, ToUpper);
}

void JS_String_prototype_trim(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZRValue subject;
    if (!JS_StringSelfText(self, subject))
        return;
    std::string text;
    size_t kept = 0;
    bool started = false;
    CCodepointIterator_UTF8 it(RV_Text(&subject));
    for (int cp = it.GetNext(); cp != 0; cp = it.GetNext()) {
        bool blank = JS_isWhitespace(cp);
        if (!started && blank)
            continue;
        started = true;
        JS_AppendCodepointUTF8(text, cp);
        if (!blank)
            kept = text.size();
    }
    text.resize(kept);
    KZCreateString(&result, text.c_str());
}
