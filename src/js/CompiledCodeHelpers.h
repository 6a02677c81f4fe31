// The built-in functions through which compiled object-mode code reaches the layer.
// TODO: placeholder until the helpers are registered.
#pragma once

// Registers the helpers (every start-up); called last by InitZumoFunctions.
void InitJavaScriptFunctions();
