// The object mode's variable accesses of the interpreter: properties of the object value on
// the stack (scope -9), keyed elements (-10), the chain of enclosing local scopes (-12) and
// arguments of enclosing functions (-13). The object (and key) slots of an access are decoded
// with it; these functions take their address and use up what the slots hold.
#pragma once

#include "vm/VM.h"

struct RValue;

// Reads property id of the object value in the slot at object along its prototypes into out.
bool VM_ReadProperty(VMExec* exec, int id, int index, uint8_t* object, RValue* out);
// Reads the element of the object value at objects keyed by the value below it into out.
bool VM_ReadKeyed(VMExec* exec, uint8_t* objects, RValue* out);
// Reads id from the first object on the locals' scope chain that holds it set.
bool VM_ReadScopeChain(VMExec* exec, int id, int index, RValue* out);
// Reads argument (id & 0xFF) of the function (id >> 8) & 0xFF scope levels up.
bool VM_ReadOuterArgument(VMExec* exec, int id, int index, RValue* out);
// Stores v as property id of the object value in the slot at object.
bool VM_WriteProperty(VMExec* exec, int id, uint8_t* object, RValue* v);
// Stores v under the key below the object value at objects.
bool VM_WriteKeyed(VMExec* exec, uint8_t* objects, RValue* v);
// Stores v where the scope chain holds id; false when no object holds it.
bool VM_WriteScopeChain(VMExec* exec, int id, int index, RValue* v);
// Stores v in an enclosing function's argument.
bool VM_WriteOuterArgument(VMExec* exec, int id, RValue* v);
// The delete form of scopes -9 and -10 into result.
void VM_DeleteProperty(VMExec* exec, int scope, int id, uint8_t* objects, RValue* result);
// The delete form of scope -12.
bool VM_DeleteScopeChain(VMExec* exec, int id);
