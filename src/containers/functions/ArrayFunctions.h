// The type-test and array script functions: kind tests, typeof, and the functions that read,
// write, compare, create and copy the reference-counted two-dimensional arrays in place.
#pragma once

// Registers the family with Function_Add (one block of the math family registration).
void InitArrayFunctions();
