// The methods of Array.prototype (built-in signature; self is `this`). toString, join,
// toLocaleString, pop, push, reverse, shift, slice and splice work through property names, so
// they serve any object with a "length"; concat and unshift reach element stores directly.
// sort and the iteration and search methods work on `this`'s element store and raise
// TypeError "NoMessage" on a `this` that is not an array.
#pragma once

#include "core/RValue.h"

class CInstance;

// this.join() when "join" is callable, else Object.prototype.toString's text.
void JS_Array_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The elements' toLocaleString texts joined by ",".
void JS_Array_prototype_toLocaleString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// A new array of this's and the arguments' elements (holes dropped; non-arrays as strings).
void JS_Array_prototype_concat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The elements' texts joined by the separator (default ","); undefined and null give "".
void JS_Array_prototype_join(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Removes and returns the last element (undefined when empty).
void JS_Array_prototype_pop(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Appends the arguments; the new length.
void JS_Array_prototype_push(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Reverses the elements in place; this.
void JS_Array_prototype_reverse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Removes and returns the first element (undefined when empty).
void JS_Array_prototype_shift(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Inserts the arguments at the front of the element store; the new length.
void JS_Array_prototype_unshift(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// A new array of the elements from start up to end (negative positions count from the end).
void JS_Array_prototype_slice(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Removes deleteCount elements at start and inserts the items there; a new array of the removed.
void JS_Array_prototype_splice(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Sorts the element store in place (by string form, or through a comparator); this.
void JS_Array_prototype_sort(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The callback family: every, some, forEach, map, filter (callback, thisArg), reduce and
// reduceRight (callback, initial value).
void JS_Array_prototype_every(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_some(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_forEach(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_map(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_filter(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_reduce(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_reduceRight(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The first (last) index whose cell matches the search value by kind and value; -1 when none.
void JS_Array_prototype_indexOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Array_prototype_lastIndexOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
