// JSON conversion of ds maps and lists: a map, with the lists and maps nested in it through
// container marks, becomes JSON text, and JSON text becomes a new map whose nested objects and
// arrays are new marked maps and lists. Parsing and the JSON tree come from json-c; the text is
// printed by our own printer in the runner's fixed form (reals as "%lf", "{ \"k\": v }",
// "{ }", "[ ]"), which saved files depend on and which json-c's own printer does not keep.
// That form writes infinities and NaN as inf, -inf and nan (-nan); the decoder reads those
// tokens back as the numbers (a NaN without its sign).
//
// Everything here that reads or builds containers runs under the data-structure lock.
#pragma once

#include "core/RValue.h"

#include <cstdint>

struct json_object;
class CDS_Map;

// The deepest nesting of containers (and arrays) that is encoded and decoded; deeper values
// encode as null, deeper text does not parse.
constexpr int JSON_MAX_DEPTH = 256;

// The JSON tree of one value (the caller releases it with json_object_put): map- and
// list-marked numbers become the object or array of that container (null for an invalid id, or
// for a container already being encoded further up, so self-containing containers end),
// numbers doubles, strings strings, arrays one flat array of all rows, pointers "%p" strings,
// undefined an empty object, int32 ints, int64 the int of their low 32 bits, bools booleans,
// anything else null.
json_object* EncodeValue(const RValue* value);
// The object of a map: members in the map's iteration order, named by string keys or by
// numeric keys truncated to an integer; a repeated name keeps the later entry, at the end.
json_object* EncodeDSMap(CDS_Map* map);
// The printed text of a tree (null prints "null"), in a new memory-manager block.
char* JSON_PrintText(json_object* object);

// When map is a valid map id: frees the text *text held (if any) and stores there a new
// memory-manager text of the map's JSON. Otherwise *text is left as it was.
void DSMapToJSON(int32_t map, char** text);
// Parses text, which must hold a JSON object. target < 0: builds a new map and returns its id;
// target a valid map id: adds the members to that map and returns -1. -1 when the text does
// not parse, does not hold an object, or target is not a valid map.
int32_t JSONToDSMap(const char* text, int32_t target);

// A new map (256 buckets) built from a JSON object; its id (-1 when no id can be had). Nested
// containers are complete, and have their ids, before the map that holds them.
int32_t json_parse(json_object* object);
// Adds the members of a JSON object to map in member order (Add: a present key keeps its value);
// null members are skipped.
void json_parse_to_map(json_object* object, CDS_Map* map);
// A new list built from a JSON array (null elements become the number 0); its id or -1.
int32_t json_parse_array_to_list(json_object* array);
// Stores a scalar in out (released first): null undefined, booleans 1 or 0, doubles and ints
// numbers, strings strings; objects and arrays give undefined.
void json_value(json_object* object, RValue* out);

// json_decode of a text: an object text ('{' to '}' but for white space) is parsed as it is; an
// array text is parsed as "{ \"default\" : <text> }", any other text as "{ \"default\" :
// \"<text>\" }", unescaped; what does not parse is wrapped once more as a string. The id of the
// new map, or -1 when even that does not parse.
int32_t JSON_Decode(const char* text);
