// Named constants of the script language: the engine's built-in constants, the platform's and
// the project's own, in one list searched from the newest entry back, so a later entry hides
// an earlier one of the same name. Resource names (sprites, objects, rooms, ...) resolve before
// any constant.
#pragma once

#include "core/RValue.h"

// The list: names (memory-manager copies), values and their count.
extern char** const_names;
extern RValue* const_values;
extern int const_numb;

// The project's constants as the options reader keeps them: names, value texts and count.
extern char** option_const_name;
extern char** option_const_val;
extern int option_const_numb;

// The kinds of resource a name may stand for, in the order a name is looked up.
enum EResourceKind {
    RESOURCE_SPRITE,
    RESOURCE_SOUND,
    RESOURCE_OBJECT,
    RESOURCE_AUDIO,
    RESOURCE_BACKGROUND,
    RESOURCE_PATH,
    RESOURCE_FONT,
    RESOURCE_TIMELINE,
    RESOURCE_SCRIPT,
    RESOURCE_ROOM,
    RESOURCE_SHADER,
    RESOURCE_KINDS
};
// A resource table's lookup: the index of a name, -1 when absent.
typedef int (*TResourceFinder)(const char* name);
// Installs the lookup of a kind (the subsystem that owns the kind does, at start-up; the
// scripts are the core's own). A kind without one knows no names.
void Code_Constant_SetResourceFinder(EResourceKind kind, TResourceFinder find);
// Installs what appends the platform's constants after the built-in ones.
void Code_Constant_SetPlatformConstants(void (*add)());

// Appends name with a counted copy of value (an array without an owner takes the entry).
void AddConstant(const char* name, RValue* value);
// Appends name with a number value.
void AddRealConstant(const char* name, double value);
// Appends name with a string value holding a copy of text.
void AddStringConstant(const char* name, const char* text);
// True when name is an ASCII letter or '_' followed by letters, digits or '_'.
bool CheckConstName(const char* name);
// Adds a project constant: the name is trimmed and checked; the value text (trimmed) is a
// number ("$" or "0x" for hexadecimal), a quoted string, or the name of a resource or of an
// earlier constant. An invalid name shows "Constant name %s  is not valid." and gives false.
bool Code_Constant_Add(const char* name, const char* valueText);
// Adds every project constant of the options in order; false at the first invalid one.
bool Code_Constant_Prepare();
// Resolves name: a resource's index first, else the newest constant of that name (a counted
// copy into out, whose old content is released). False, with out the number -1, when none.
bool Code_Constant_Find(const char* name, RValue* out);
// The stored value of the newest constant whose name equals name ignoring ASCII case; null
// when none. Resources are not searched.
RValue* Code_Constant_Find_IgnoreCase(const char* name);
// Fills the list with the built-in constants, then the platform's.
void INITIALIZE_Code_Constant();
// Frees every name and value and the list itself.
void FINALIZE_Code_Constant();
