// The argument checks the layer's natives share.

#include "js/NativeArgs.h"

#include "js/Exceptions.h"

KZObjectBase* JS_ObjectArgument(int argc, const RValue* args, int i)
{
    RValue v = JS_Arg(argc, args, i);
    if (KZObjectBase* obj = JS_ObjectOf(v))
        return obj;
    JSThrowTypeError("NoMessage");
    return nullptr;
}
