// String.prototype's split and replace. Both work on UTF-8 bytes: separators and search
// values are texts matched literally, byte by byte.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;

// split: a new Array of the pieces of this text between the occurrences of ToString of
// args[0], at most args[1] (ToUint32) of them. An empty separator splits between bytes.
void JS_String_prototype_split(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// replace: this text with the first occurrence of ToString of args[0] replaced by args[1]:
// a function's result (called with the match, its byte offset and the text), or a text in
// which "$$", "$&", "$`" and "$'" stand for "$", the match, and the text before and after it.
void JS_String_prototype_replace(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// A match of split's separator: the byte index after it; captures are always null.
struct CSplitMatch {
    int32_t m_endIndex;
    void* m_pCaptures;
};
// The match of separator r in text s at byte position q: a new record the caller deletes, or
// null when r's bytes do not all occur there (an empty r matches at every q up to s's end).
CSplitMatch* JS_SplitMatch(const char* s, int q, const char* r);
