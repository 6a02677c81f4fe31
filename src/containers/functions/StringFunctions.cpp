// The string script functions. Each reads its arguments with the argument readers, hands the
// work to the text operations of StringEdit and stores the new value; the registration table at
// the bottom keeps the order that fixes these functions' indices.

#include "containers/functions/StringFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "containers/functions/StringEdit.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstring>

namespace {

// Converts through REAL_RValue directly, unlike the numeric arguments of the other functions,
// which go through KZGetReal and KZGetInt32. The argument is converted in full before
// Result_SetReal runs.
void F_Real(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, REAL_RValue(&args[0]));
}

// StringEdit_ValueText makes a new block and passes null with size 0 when it cannot allocate one,
// so the text has to go to Result_SetText together with its size.
void F_String(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int32_t size;
    char* text = StringEdit_ValueText(&args[0], &size);
    Result_SetText(result, text, size, "string");
}

// The argument is converted before FREE_RValue, so the number is already held in v if result and
// the argument were the same value. Keep this order.
void F_Int64(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int64_t v = INT64_RValue(&args[0]);
    FREE_RValue(&result);
    RV_SetInt64(&result, v);
}

// Same order as F_Int64: convert, release the old result, then store. The address travels as
// intptr_t, which is wide enough for a pointer, and becomes void* only when stored.
void F_Ptr(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    intptr_t v = PTR_RValue(&args[0]);
    FREE_RValue(&result);
    RV_SetPtr(&result, (void*)v);
}

// The most decimals a double's fixed-point form carries: the smallest, 2^-1074, has 1074; every
// further one is 0. Asking for more (or as many below 0, which widen the field) only adds zeros
// or blanks, up to gigabytes of them.
constexpr int32_t FORMAT_MAX_DECIMALS = 1074;

// The field width is total plus decimals, so 3.14159 with 5 and 2 is printed 7 wide as three
// blanks and 3.14. Negative decimals still shrink the width but print no fraction: 10 and -3 give
// width 7 and precision 0.
void F_StringFormat(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A string (the whole kind word, flag bits included) comes back unchanged.
    if (args[0].kind == KIND_STRING) {
        ASSIGN_RValue(&result, &args[0]);
        return;
    }
    double value = KZGetReal(args, 0);
    int32_t total = KZGetInt32(args, 1);
    int32_t decimals = KZGetInt32(args, 2);
    // Added in 64 bits, since two large int32 arguments would overflow an int32 sum.
    const int64_t width = (int64_t)total + decimals;
    const bool fits = width >= -STRING_MAX_BYTES && width <= STRING_MAX_BYTES;
    // Only widths a string could hold are tested here. With total 2147483647 and decimals 2000 the
    // width is past STRING_MAX_BYTES, so this branch is skipped and StringEdit_Format returns null
    // for it instead.
    if (fits && (decimals < -FORMAT_MAX_DECIMALS || decimals > FORMAT_MAX_DECIMALS)) {
        char text[128];
        snprintf(text, sizeof text, "string_format : %d decimals are more than a number carries (%d)", decimals,
                 FORMAT_MAX_DECIMALS);
        Error_Show_Action(text, false);
        KZCreateString(&result, "");
        return;
    }
    int32_t size;
    char* text = StringEdit_Format(value, total, decimals, &size);
    Result_SetText(result, text, size, "string_format");
}

// Eight bytes hold the longest UTF-8 character and its terminator. Codes below 128, negative ones
// included, are masked to 7 bits, so -63 gives "A"; code 0 gives an empty text.
void F_Chr(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    char text[8];
    StringEdit_Chr(KZGetInt32(args, 0), text);
    KZCreateString(&result, text);
}

// Stores one raw byte, where F_Chr encodes a code point. The mask wraps larger codes, so 321
// becomes 65, "A". A byte above 127 is not a complete UTF-8 character by itself, and 0 leaves an
// empty text.
void F_AnsiChar(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    char text[2] = {(char)(KZGetInt32(args, 0) & 0xFF), 0};
    KZCreateString(&result, text);
}

void F_Ord(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, utf8_get_char(Arg_Text(args, 0)));
}

void F_StringLength(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, utf8_strlen(Arg_Text(args, 0)));
}

// Counts bytes up to the terminator, so a two-byte character adds 2 here but 1 in F_StringLength.
void F_StringByteLength(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, (double)strlen(Arg_Text(args, 0)));
}

// The substring is the first argument and the searched text the second. The added 1 makes
// positions 1-based; a -1 from StringPos would reach the script as 0.
void F_StringPos(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* sub = Arg_Text(args, 0);
    const char* text = Arg_Text(args, 1);
    Result_SetReal(result, StringPos(sub, text) + 1);
}

// An index below 1 moves to the first character without shortening the count: "hello" with 0 and 2
// gives "he".
void F_StringCopy(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    int32_t index = KZGetInt32(args, 1);
    int32_t count = KZGetInt32(args, 2);
    int32_t size;
    char* copy = StringEdit_Copy(text, index, count, &size);
    Result_SetText(result, copy, size, "string_copy");
}

void F_StringCharAt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    int32_t index = KZGetInt32(args, 1);
    int32_t size;
    char* c = StringEdit_CharAt(text, index, &size);
    Result_SetText(result, c, size, "string_char_at");
}

// For "abc", index 0 reads the first character and gives 97, while index 4 is past the end and
// gives -1.
void F_StringOrdAt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    Result_SetReal(result, StringEdit_OrdAt(text, KZGetInt32(args, 1)));
}

// The index counts bytes and is clamped at both ends, and the byte comes back signed: 0xC3 reads
// as -61.
void F_StringByteAt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    Result_SetReal(result, StringEdit_ByteAt(text, KZGetInt32(args, 1)));
}

// Only the low 8 bits are written, and a zero byte shortens the text: "hello" with index 3 and
// byte 256 becomes "he".
void F_StringSetByteAt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    int32_t index = KZGetInt32(args, 1);
    int32_t byte = KZGetInt32(args, 2);
    int32_t size;
    bool inRange;
    char* copy = StringEdit_SetByteAt(text, index, byte, &size, &inRange);
    // The message does not end the call: the unchanged copy is still stored as the result below.
    if (!inRange)
        Error_Show_Action("string_set_byte_at : index beyond end of string", false);
    Result_SetText(result, copy, size, "string_set_byte_at");
}

// An index below 1 deletes nothing, unlike in F_StringCopy, where it counts as 1. A count past the
// end is cut: "hello" with 4 and 10 gives "hel".
void F_StringDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    int32_t index = KZGetInt32(args, 1);
    int32_t count = KZGetInt32(args, 2);
    int32_t size;
    char* edited = StringEdit_Delete(text, index, count, &size);
    Result_SetText(result, edited, size, "string_delete");
}

// The inserted text comes first in the arguments: "ab" into "XY" at 2 gives "XabY", and at 3 or
// more it is appended.
void F_StringInsert(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* sub = Arg_Text(args, 0);
    const char* text = Arg_Text(args, 1);
    int32_t index = KZGetInt32(args, 2);
    int32_t size;
    char* edited = StringEdit_Insert(sub, text, index, &size);
    Result_SetText(result, edited, size, "string_insert");
}

void F_StringLower(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int32_t size;
    char* mapped = StringEdit_ChangeCase(Arg_Text(args, 0), false, &size);
    Result_SetText(result, mapped, size, "string_lower");
}

void F_StringUpper(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int32_t size;
    char* mapped = StringEdit_ChangeCase(Arg_Text(args, 0), true, &size);
    Result_SetText(result, mapped, size, "string_upper");
}

// The total length is checked before any copying, so 1000 bytes repeated 3000000 times yields a
// null text rather than a partial one.
void F_StringRepeat(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = Arg_Text(args, 0);
    int32_t n = KZGetInt32(args, 1);
    int32_t size;
    char* repeated = StringEdit_Repeat(text, n, &size);
    Result_SetText(result, repeated, size, "string_repeat");
}

// Shared body of the three filters. Characters of more than one byte are dropped whatever the
// classes, so accented letters do not count as letters.
void Keep(RValue& result, RValue* args, int classes, const char* function)
{
    int32_t size;
    char* kept = StringEdit_Keep(Arg_Text(args, 0), classes, &size);
    Result_SetText(result, kept, size, function);
}

void F_StringLetters(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Keep(result, args, STRING_KEEP_LETTERS, "string_letters");
}

void F_StringDigits(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Keep(result, args, STRING_KEEP_DIGITS, "string_digits");
}

void F_StringLettersDigits(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Keep(result, args, STRING_KEEP_LETTERS | STRING_KEEP_DIGITS, "string_lettersdigits");
}

// Shared body of both replace functions. Scanning resumes after the inserted text, so replacing
// "a" by "aa" in "aa" ends with "aaaa" instead of running on.
void Replace(RValue& result, RValue* args, bool all, const char* function)
{
    const char* text = Arg_Text(args, 0);
    const char* from = Arg_Text(args, 1);
    const char* to = Arg_Text(args, 2);
    int32_t size;
    char* edited = StringEdit_Replace(text, from, to, all, &size);
    Result_SetText(result, edited, size, function);
}

void F_StringReplace(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Replace(result, args, false, "string_replace");
}

void F_StringReplaceAll(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Replace(result, args, true, "string_replace_all");
}

// Overlaps count, so "aa" occurs twice in "aaa", although F_StringReplaceAll would replace it only
// once there.
void F_StringCount(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* sub = Arg_Text(args, 0);
    const char* text = Arg_Text(args, 1);
    Result_SetReal(result, (double)StringEdit_Count(sub, text));
}

void F_StringHashToNewline(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    int32_t size;
    char* form = nullptr;
    const char* text = RV_Text(&args[0]);
    // The kind is masked here, so a string with flag bits set is still read directly. Other kinds
    // are turned into text first; if that fails, text is null and is treated as empty.
    if ((args[0].kind & KIND_MASK) != KIND_STRING) {
        form = StringEdit_ValueText(&args[0], &size);
        text = form;
    }
    char* edited = StringEdit_HashToNewline(text, &size);
    // The converted text may be freed only now, because text points into it until
    // StringEdit_HashToNewline has built its own block.
    MemoryManager::Free(form);
    Result_SetText(result, edited, size, "string_hash_to_newline");
}

// In registration order: the order fixes the functions' indices.
const SFunctionEntry s_functions[] = {
    {"real", F_Real, 1},
    {"string", F_String, 1},
    {"int64", F_Int64, 1},
    {"ptr", F_Ptr, 1},
    {"string_format", F_StringFormat, 3},
    {"chr", F_Chr, 1},
    {"ansi_char", F_AnsiChar, 1},
    {"ord", F_Ord, 1},
    {"string_length", F_StringLength, 1},
    {"string_pos", F_StringPos, 2},
    {"string_copy", F_StringCopy, 3},
    {"string_char_at", F_StringCharAt, 2},
    {"string_ord_at", F_StringOrdAt, 2},
    {"string_byte_length", F_StringByteLength, 1},
    {"string_byte_at", F_StringByteAt, 2},
    {"string_set_byte_at", F_StringSetByteAt, 3},
    {"string_delete", F_StringDelete, 3},
    {"string_insert", F_StringInsert, 3},
    {"string_lower", F_StringLower, 1},
    {"string_upper", F_StringUpper, 1},
    {"string_repeat", F_StringRepeat, 2},
    {"string_letters", F_StringLetters, 1},
    {"string_digits", F_StringDigits, 1},
    {"string_lettersdigits", F_StringLettersDigits, 1},
    {"string_replace", F_StringReplace, 3},
    {"string_replace_all", F_StringReplaceAll, 3},
    {"string_count", F_StringCount, 2},
    {"string_hash_to_newline", F_StringHashToNewline, 1},
};

} // namespace

// The entry count is worked out from the table, so a new row needs no change here, but a row put
// in the middle shifts the indices of those after it.
void InitStringFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

// The caller owns the returned block and must free or adopt it; null means the allocation failed.
// The byte length is dropped.
char* KZQSL_string(const RValue& value)
{
    int32_t size;
    return StringEdit_ValueText(&value, &size);
}

// Null is answered with 0 here, before the UTF-8 helper could read it.
int KZQSL_ord(const char* text) { return text ? (int)utf8_get_char(text) : 0; }

// Null and empty texts both give 0, through StringEdit_ByteAt.
int KZQSL_StringByteAt(const char* text, int index) { return StringEdit_ByteAt(text, index); }
