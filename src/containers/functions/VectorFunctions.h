// The vector script functions (distances, directions, lengthdir, dot products, angle
// difference), the math epsilon functions, and the registration of the whole math family.
#pragma once

// The hook through which the runner tells compiled code that a shared setting changed (1 and
// the address of the new epsilon); null unless the project's binding supplies it.
extern void (*g_pSetLLVMVar)(int setting, void* value);

// Registers the vector and epsilon functions with Function_Add.
void InitVectorFunctions();
// Registers the math family: the array and type-test, random, number, string and vector
// functions, in that order (116 records; the order fixes their function indices).
void InitMathFunctions();

// Direct entry points for compiled code, with the rules of the script functions.
// The direction from (x1, y1) to (x2, y2) in degrees, in [0, 360); 0 for one point.
float KZQSL_point_direction(float x1, float y1, float x2, float y2);
// len * cos(dir), with a result a hair above an integer in magnitude snapped to it.
float KZQSL_lengthdir_x(float len, float dir);
// -len * sin(dir), snapped as KZQSL_lengthdir_x.
float KZQSL_lengthdir_y(float len, float dir);
