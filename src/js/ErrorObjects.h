// Error objects of the JavaScript-style layer: Error and its six native kinds, each a
// constructor with its prototype (the kinds' prototypes lead to Error.prototype), the error
// objects they make, and Error.prototype.toString.
#pragma once

#include "core/Functions.h"
#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// The prototypes of the kinds; null until the layer is started.
extern KZObjectBase* JS_Standard_Builtin_Error_Prototype;
extern KZObjectBase* JS_Standard_Builtin_EvalError_Prototype;
extern KZObjectBase* JS_Standard_Builtin_RangeError_Prototype;
extern KZObjectBase* JS_Standard_Builtin_ReferenceError_Prototype;
extern KZObjectBase* JS_Standard_Builtin_SyntaxError_Prototype;
extern KZObjectBase* JS_Standard_Builtin_TypeError_Prototype;
extern KZObjectBase* JS_Standard_Builtin_URIError_Prototype;

// Builds Error and its native kinds (EvalError, RangeError, ReferenceError, SyntaxError,
// TypeError, URIError) and binds them globally.
void JS_ErrorObjectSetup();
// out becomes a new error object of the kind: "name" the kind, "message" the text of args[0]
// (a string as it is, undefined, unset or no argument empty, anything else through ToString).
void NativeErrorCall(const char* kind, KZObjectBase* prototype, RValue& out, CInstance* self, CInstance* other, int argc,
                     RValue* args);
// The call and construct routines of the seven kinds.
void F_JSErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSEvalErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSRangeErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSReferenceErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSSyntaxErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSTypeErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSURIErrorCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Error.prototype.toString: "name: message", or the one of them that is not empty.
void JS_Error_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Makes one kind (its prototype stored in *prototype, leading to parent) and binds its
// constructor globally as kind; the constructor.
KZObjectBase* JS_CreateNativeErrorSetup(const char* kind, TRoutine routine, KZObjectBase** prototype, KZObjectBase* parent);
// Throws a new error object of the kind with the message; without the layer's objects (object
// mode off) the exception is the text "kind: message".
void JS_ThrowNativeError(const char* kind, KZObjectBase* prototype, const char* message);
