// The hooks the upper layers install at start-up (CoreHooks_Install) for the lower ones. A lower
// layer that needs a hook nobody installed says so: one line on stderr naming the hook, the
// first time it is needed, in every build; it then carries on with its fallback.
#pragma once

// Reports that the hook of that name is needed and was not installed (once per name).
void Hook_Missing(const char* name);
