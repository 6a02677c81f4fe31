// The argument checks the layer's natives share.

#include "js/NativeArgs.h"

#include "js/Exceptions.h"
#include "js/TypeConversions.h"

RValue* JS_ArgCell(int argc, RValue* args, int i)
{
    // Every index outside the array shares this one cell, so a second such call resets whatever a
    // reader wrote through the pointer from the first.
    static RValue s_undefined;
    if (args && i >= 0 && i < argc)
        return &args[i];
    // A reader may have written a converted value into it.
    FREE_RValue(&s_undefined);
    RV_Clear(&s_undefined);
    return &s_undefined;
}

KZObjectBase* JS_ObjectArgument(int argc, const RValue* args, int i)
{
    RValue v = JS_Arg(argc, args, i);
    if (KZObjectBase* obj = JS_ObjectOf(v))
        return obj;
    JSThrowTypeError("NoMessage");
    return nullptr;
}

bool JS_ArgToString(RValue& out, int argc, const RValue* args, int i, const char* message)
{
    RValue v = JS_Arg(argc, args, i);
    // Code 1 means the conversion failed and nothing is raised yet; any other nonzero code means
    // an exception is already pending, so only 1 throws.
    int r = F_JS_ToString(out, &v);
    if (r == 0)
        return true;
    FREE_RValue(&out);
    if (r == 1)
        JSThrowTypeError(message);
    return false;
}

bool JS_ArgToNumber(int argc, const RValue* args, int i, double* out)
{
    RValue n;
    RV_Clear(&n);
    int code = F_JS_ToNumber(n, JS_Arg(argc, args, i));
    if (code == 1)
        JSThrowTypeError("NoMessage");
    // On failure *out is not written, so callers must test the return value before using it.
    if (code != 0)
        return false;
    *out = n.val;
    return true;
}
