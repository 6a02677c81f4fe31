// Enumeration of an object's property names: for-in loops and the debugger's object walk.
// TODO: placeholder until enumeration is built: a for-in loop finds no names.
#pragma once

#include "core/RValue.h"

class CInstance;

// "@@ForInIterator@@" starts a loop over args[0]; "@@ForInIteratorGetNext@@" gives the next
// name of the loop in args[0] (undefined at the end); "@@ForInIteratorDelete@@" ends it.
void F_JSForInIterator(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSForInIteratorGetNext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSForInIteratorDelete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
