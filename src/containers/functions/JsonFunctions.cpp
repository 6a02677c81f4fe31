// The JSON script functions: a ds map (with its nested lists and maps) to JSON text and back.
#include "containers/functions/JsonFunctions.h"

#include "containers/Json.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"

#include <cstdio>
#include <cstring>
#include <string>

void F_JsonEncode(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, "");
    char* text = nullptr;
    DSMapToJSON(KZGetInt32(args, 0), &text);
    if (text)
        Result_SetText(result, text, (int32_t)strlen(text), "json_encode");
}

void F_JsonDecode(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = (args[0].kind & KIND_MASK) == KIND_STRING ? RV_Text(&args[0]) : nullptr;
    if (text) {
        Result_SetReal(result, JSON_Decode(text));
        return;
    }
    // A number becomes the string member "default" with two decimals.
    const double number = KZGetReal(args, 0);
    const int length = snprintf(nullptr, 0, "{ \"default\" : \"%.2f\" }", number);
    std::string wrapped((size_t)length + 1, '\0');
    snprintf(wrapped.data(), wrapped.size(), "{ \"default\" : \"%.2f\" }", number);
    Result_SetReal(result, JSON_Decode(wrapped.c_str()));
}

namespace {

const SFunctionEntry s_functions[] = {
    {"json_encode", F_JsonEncode, 1, false},
    {"json_decode", F_JsonDecode, 1, false},
};

} // namespace

void InitJsonFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
