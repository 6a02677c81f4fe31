// The engine's built-in constant table, in registration order (read by the constant list).
#pragma once

struct SBuiltInConstant {
    const char* name;
    double value;
    int condition; // BUILTIN_CONST_*
};

enum {
    BUILTIN_CONST_ALWAYS = 0,
    BUILTIN_CONST_NEW_FORMAT = 1,  // only in the new-format mode
    BUILTIN_CONST_NO_WORKSHOP = 2, // only while the Steam workshop flag is clear
};

extern const SBuiltInConstant g_BuiltInConstants[];
extern const int g_BuiltInConstantCount;
