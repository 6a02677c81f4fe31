// The random script functions: real and integer draws from the engine's one generator, seeding
// and the choice of the older tempering.
#pragma once

#include <cstdint>

// Registers the family with Function_Add (one block of the math family registration).
void InitRandomFunctions();

// Direct entry points for compiled code, with the rules of the script functions.
// A real in [0, n) (in (n, 0] for a negative n).
double KZQSL_random(double n);
// A real from min(a, b) up to, not including, max(a, b).
double KZQSL_random_range(double a, double b);
// An integer from 0 to n inclusive (from n to 0 for a negative n).
double KZQSL_irandom(int n);
// An integer from min(a, b) to max(a, b) inclusive.
double KZQSL_irandom_range(int a, int b);
// sign(n) * (R mod |n|) with R the 63-bit draw; 0 for n of 0.
int64_t iScript_Random(int64_t n);
