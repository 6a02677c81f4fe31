// Reading what the layer's natives are handed: the arguments (those past the count read as
// undefined, never past the array), the this object, and object values.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Argument i as a plain copy borrowed from the array (not to be released); undefined past
// the count.
inline RValue JS_Arg(int argc, const RValue* args, int i)
{
    RValue v;
    if (args && i >= 0 && i < argc)
        v = args[i];
    else
        RV_Clear(&v);
    return v;
}
// Argument i in place, or a shared undefined cell past the count: for readers that take a
// pointer. The caller neither keeps nor releases it.
RValue* JS_ArgCell(int argc, RValue* args, int i);
// The this object of a native: the self it was called with.
inline KZObjectBase* JS_This(CInstance* self) { return reinterpret_cast<KZObjectBase*>(self); }
// The object an object value holds; null for any other kind.
inline KZObjectBase* JS_ObjectOf(const RValue& v) { return (v.kind & KIND_MASK) == KIND_OBJECT ? v.pObj : nullptr; }
// Releases result and makes it an object value holding obj.
inline void JS_SetObjectResult(RValue& result, KZObjectBase* obj)
{
    FREE_RValue(&result);
    result.pObj = obj;
    result.kind = KIND_OBJECT;
}
// The object of argument i for the functions that need one; otherwise raises TypeError
// "NoMessage" and gives null (the caller then returns at once).
KZObjectBase* JS_ObjectArgument(int argc, const RValue* args, int i);
// ToString of argument i into out (a string value the caller releases): true when done;
// otherwise false and out left undefined, after raising TypeError with message when the
// conversion failed (an exception already pending is passed on, never replaced).
bool JS_ArgToString(RValue& out, int argc, const RValue* args, int i, const char* message);
// ToNumber of argument i into out: true when done; otherwise false, after raising TypeError
// "NoMessage" when the conversion failed (an exception already pending is passed on).
bool JS_ArgToNumber(int argc, const RValue* args, int i, double* out);
