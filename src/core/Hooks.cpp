// The report of a missing hook. An entry point that starts the engine without installing the
// hooks (a test, a benchmark, a tool) would otherwise run on silently with parts of the engine
// cut off, so each missing hook is named once.

#include "core/Hooks.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

std::mutex s_lock;
std::vector<const char*> s_reported;

} // namespace

void Hook_Missing(const char* name)
{
    std::lock_guard<std::mutex> guard(s_lock);
    for (const char* reported : s_reported)
        if (std::strcmp(reported, name) == 0)
            return;
    s_reported.push_back(name);
    std::fprintf(stderr, "runner: the hook %s is not installed (the engine was started without CoreHooks_Install)\n",
                 name);
    std::fflush(stderr);
}
