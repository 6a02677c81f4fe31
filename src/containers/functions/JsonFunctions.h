// The json_encode and json_decode script functions.
#pragma once

#include "core/RValue.h"

class CInstance;

// json_encode(map): the map's JSON text; the empty string (no message) for an invalid id.
void F_JsonEncode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// json_decode(text): the id of a new map, or -1 for object or array text that does not parse.
// A number becomes a map whose "default" is its text with two decimals.
void F_JsonDecode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// Registers json_encode and json_decode (one argument each, flag false), in that order; the
// file functions' registration calls it in their place.
void InitJsonFunctions();
