// The profiled-frame flag and the profiler's calls. Until the profiler registers its calls,
// each one names itself as a missing hook.

#include "render/ProfileHooks.h"

#include "core/Hooks.h"

bool g_bProfile = false;

namespace {

constexpr const char* kMissing = "Profile_SetHooks (the profiler's nodes)";

} // namespace

SProfileHooks g_ProfileHooks = {
    [](int32_t, int32_t) { Hook_Missing(kMissing); },
    [] { Hook_Missing(kMissing); },
};

void Profile_SetHooks(const SProfileHooks& hooks) { g_ProfileHooks = hooks; }
