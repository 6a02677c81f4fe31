// The JSON object of the JavaScript-style layer.
// TODO: placeholder until JSON is built.

#include "js/JsonObject.h"

void JS_JSONObjectSetup() {}
