// The engine started by an entry point that never called CoreHooks_Install: this executable
// links the whole engine and its main installs nothing. Each lower layer that needs a missing
// hook names it on stderr once, however often it is needed, and carries on.
#include "containers/FileAccess.h"
#include "containers/functions/BufferFunctions.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct SCase {
    const char* what;
    const char* hook;
    std::function<void()> need;
};

} // namespace

TEST(MissingHooks, EachNeededHookIsNamedOnceOnStderr)
{
    const SCase cases[] = {
        {"the shell starts the game", "Shell_SetCallbacks", [] { EXPECT_FALSE(Mac_Startup()); }},
        {"a file is written through the containers", "File_SetAccess",
         [] { EXPECT_FALSE(File_Write("missing-hooks.txt", "x", 1)); }},
        {"the buffer functions are registered", "BufferFunctions_AddCompletion", [] { InitBufferFunctions(); }},
        {"the collector runs", "GC_SetInstanceRoots",
         [] {
             g_fJSGarbageCollection = true;
             MarkAndSweep(nullptr);
             g_fJSGarbageCollection = false;
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        c.need();
        c.need();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = std::string("runner: the hook ") + c.hook;
        EXPECT_EQ(Count(err, line), 1u) << err;
        EXPECT_NE(err.find("without CoreHooks_Install"), std::string::npos) << err;
    }
}
