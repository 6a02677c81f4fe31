// The ds_map_* script functions (without the secure-file ones), the C-linkage map functions of
// platform code and the engine-side map adders of the network events.
#pragma once

#include <cstdint>

// Registers the 24 map functions with Function_Add.
void InitDsMapFunctions();

// The map functions for platform code: each works exactly as the script function it names
// (the id message included; ds_map_add keeps the value of a present key) with script values it
// builds and releases itself. Keys are strings.
extern "C" {
// ds_map_create with no argument (256 buckets): the new id.
int32_t dsMapCreate();
// ds_map_clear.
void dsMapClear(int32_t map);
// ds_map_add with a number, a number, a 64-bit integer, a string, a pointer value.
void dsMapAddInt(int32_t map, const char* key, int32_t value);
void dsMapAddDouble(int32_t map, const char* key, double value);
void dsMapAddInt64(int32_t map, const char* key, int64_t value);
void dsMapAddString(int32_t map, const char* key, const char* value);
void dsMapAddPtr(int32_t map, const char* key, void* value);
// ds_map_add_list.
void dsMapAddList(int32_t map, const char* key, int32_t list);
}

// Adds key (a string from the text, or a number) with value (a number, or a string from the
// text; a null text gives an empty string) to map, under the lock: 1 when added, 0 when the
// key was present (its value stays) or map is not a valid map id.
int F_DsMapAdd_Internal(int32_t map, const char* key, double value);
int F_DsMapAdd_Internal(int32_t map, const char* key, const char* value);
int F_DsMapAdd_Internal(int32_t map, double key, double value);
int F_DsMapAdd_Internal(int32_t map, double key, const char* value);
