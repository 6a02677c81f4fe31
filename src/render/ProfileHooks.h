// The profiler as drawing and the platform see it: the flag of a profiled frame, and the
// profiler's node calls, which the profiler registers at start-up (Profile_SetHooks, from
// CoreHooks_Install). Callers test g_bProfile first, so a frame that is not profiled costs one
// load; a node call that was never registered says so once on stderr.
#pragma once

#include <cstdint>

// True while the current frame is profiled.
extern bool g_bProfile;

// The profiler's node calls.
struct SProfileHooks {
    // Opens the node (type, index) under the open one.
    void (*push)(int32_t type, int32_t index);
    // Closes the innermost open node.
    void (*pop)();
};

// The node type of an engine section (the profiler's engine tags).
constexpr int32_t PROFILE_HOOK_ENGINE = 6;

// Registers the profiler's calls.
void Profile_SetHooks(const SProfileHooks& hooks);
// The registered calls.
extern SProfileHooks g_ProfileHooks;

// Opens the engine section's node for the lifetime of the scope when the frame is profiled.
class CEngineProfileScope {
public:
    explicit CEngineProfileScope(int32_t section) : m_on(g_bProfile)
    {
        if (m_on)
            g_ProfileHooks.push(PROFILE_HOOK_ENGINE, section);
    }
    ~CEngineProfileScope()
    {
        if (m_on)
            g_ProfileHooks.pop();
    }
    CEngineProfileScope(const CEngineProfileScope&) = delete;
    CEngineProfileScope& operator=(const CEngineProfileScope&) = delete;

private:
    bool m_on;
};
