// Code blocks: the code modes.
// TODO(issue 4): placeholder until code blocks exist.

#include "core/Code.h"

bool g_fKZC = true;
bool g_fCompiledToVM = false;
