// The JSON object of the JavaScript-style layer.
// TODO: placeholder until JSON is built.
#pragma once

// Builds the JSON object and binds "JSON" globally.
void JS_JSONObjectSetup();
