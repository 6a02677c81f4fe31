// The platform shell: the application's identity as the rest of the runner reads it.
// TODO: placeholder until the platform shell exists: only the executable's path.
#pragma once

// The executable's path (not to be freed; empty when it cannot be read).
const char* GetExeName();
