// The built-in functions through which compiled object-mode code reaches the layer.
// TODO: placeholder: nothing is registered yet.

#include "js/CompiledCodeHelpers.h"

void InitJavaScriptFunctions() {}
