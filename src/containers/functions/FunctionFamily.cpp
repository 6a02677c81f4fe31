// Registration and result helpers of the math and string script-function families.

#include "containers/functions/FunctionFamily.h"

#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/Functions.h"

#include <cstdio>

void Result_SetText(RValue& result, char* block, int32_t size, const char* function)
{
    if (!block) {
        char text[128];
        // The text is cut to 127 characters and a terminator if the function name is very long.
        snprintf(text, sizeof text, "%s : result string too long", function);
        Error_Show_Action(text, false);
        KZCreateString(&result, "");
        return;
    }
    // The block now belongs to the result, so neither this function nor the caller may free it.
    KZAdoptString(&result, block, size);
}

const char* Arg_Text(const RValue* args, int i)
{
    const char* text = KZGetString(args, i);
    return text ? text : "";
}

void Family_Register(const SFunctionEntry* table, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        Function_Add(table[i].name, table[i].function, table[i].argumentCount, table[i].flag);
}

void Family_Replace(const SFunctionEntry* table, size_t count)
{
    // Only the name and function columns are used; a row's argument count and flag have no effect
    // here.
    for (size_t i = 0; i < count; ++i)
        Function_Replace(table[i].name, table[i].function);
}
