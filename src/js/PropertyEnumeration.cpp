// Enumeration of an object's property names.
// TODO: placeholder until enumeration is built.

#include "js/PropertyEnumeration.h"

void F_JSForInIterator(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void F_JSForInIteratorGetNext(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void F_JSForInIteratorDelete(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }
