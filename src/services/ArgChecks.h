// The argument check the platform-service functions share where a wrong call is reported
// rather than read through the argument readers.
#pragma once

#include "core/RValue.h"

// Sets the result to 0, then wants exactly as many arguments as kinds has letters, each of
// its kind ('s' a string, 'n' a number). Otherwise shows "Illegal argument count" or "Illegal
// argument type" (not fatal) and returns false.
bool Zumo_CheckArgs(RValue& result, int argc, const RValue* args, const char* kinds);
