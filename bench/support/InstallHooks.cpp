// Linked into every benchmark: the engine's hooks are installed before main runs, as the
// runner installs them at start, so a benchmark measures what the runner does.
#include "gameloop/CoreHooks.h"

namespace {

// NOTE: every hook table is constant-initialised, so installing from a static initialiser
// cannot run before them.
[[maybe_unused]] const bool s_installed = (CoreHooks_Install(), true);

} // namespace
