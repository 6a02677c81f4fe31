// The ds_list_* script functions and the C-linkage list functions of platform code.
#pragma once

#include <cstdint>

// Registers the 21 list functions with Function_Add.
void InitDsListFunctions();

// The list functions for platform code: each works exactly as the script function it names
// (the id message included) with script values it builds and releases itself.
extern "C" {
// ds_list_create: the new id.
int32_t dsListCreate();
// ds_list_clear.
void dsListClear(int32_t list);
// ds_list_add of a number, a 64-bit integer, a number, a string.
void dsListAddInt(int32_t list, int32_t value);
void dsListAddInt64(int32_t list, int64_t value);
void dsListAddDouble(int32_t list, double value);
void dsListAddString(int32_t list, const char* value);
// ds_list_add of the map id, then (when the list id is valid) ds_list_mark_as_map on it.
void dsListAddMap(int32_t list, int32_t map);
}
