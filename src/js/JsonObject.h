// The JSON object of the JavaScript-style layer: parse turns the text of a JSON object into a
// tree of standard objects, stringify one object's own enumerable properties into JSON text
// in the runner's printed layout ("{ \"a\": 1.000000 }").
#pragma once

#include "core/RValue.h"

class CInstance;
struct json_object;

// Builds the JSON object and binds "JSON" globally.
void JS_JSONObjectSetup();
// JSON.parse(text): a new standard object of the text's top-level JSON object; SyntaxError for
// text that does not parse, has more after the value or holds no object at the top.
void JS_JSON_parse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// JSON.stringify(object): JSON text of the object's own enumerable properties; TypeError when
// the argument is not an object.
void JS_JSON_stringify(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Makes target a new standard object holding the members of a json-c object (attributes 7):
// objects nested, booleans 1 or 0, numbers, strings; arrays become the number 0, nulls
// nothing.
void json_parse_to_object(json_object* object, RValue* target);
