/*
 * Opens, closes and reopens a headless OpenGL context and checks what the platform layer reports
 * at each stage. The child prints its findings and the parent compares the whole output, so a
 * missing or additional line fails the case. A refused size is checked the same way, through the
 * error text and the absence of a context.
 */
#include "platform/GLHost.h"
#include "platform/Platform.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// NOTE: each case runs in a child process: closing a context unloads the OpenGL driver, whose
// remaining blocks the leak checker would report at the end of the test process.

TEST(PlatformContext, AHeadlessContextOpensWithTheRequestedBuffers)
{
    ChildResult r = RunInChild([] {
        if (!GLHost_Open("test", 64, 32, ePlatformSurface_Headless)) {
            printf("open failed: %s\n", Platform_GetError());
            return;
        }
        using GetErrorFn = unsigned (*)();
        using GetIntegervFn = void (*)(unsigned, int*);
        // Looked up only once the context is open; after the close the same lookup is expected to
        // give null.
        auto getError = (GetErrorFn)Platform_GLGetProcAddress("glGetError");
        auto getIntegerv = (GetIntegervFn)Platform_GLGetProcAddress("glGetIntegerv");
        int depth = 0, stencil = 0;
        getIntegerv(0x0D56 /* GL_DEPTH_BITS */, &depth);
        getIntegerv(0x0D57 /* GL_STENCIL_BITS */, &stencil);
        printf("size %dx%d height %d error %u depth %d stencil %d\n", g_DeviceWidth, g_DeviceHeight,
               GR_Window_Get_Height(), getError(), depth, stencil);
        // One context at a time: a second open is refused while the first is live, and works again
        // after GLHost_Close.
        printf("second open %d\n", Platform_OpenContext("again", 8, 8, ePlatformSurface_Headless));
        GLHost_Close();
        printf("after close %d %dx%d %d\n", Platform_HasContext(), g_DeviceWidth, g_DeviceHeight,
               Platform_GLGetProcAddress("glGetError") != nullptr);
        printf("reopen %d\n", GLHost_Open("test", 16, 16, ePlatformSurface_Headless));
    });
    EXPECT_EQ(r.out, "size 64x32 height 32 error 0 depth 24 stencil 8\n"
                     "second open 0\n"
                     "after close 0 0x0 0\n"
                     "reopen 1\n");
}

TEST(PlatformContext, ABadSizeIsRefused)
{
    ChildResult r = RunInChild([] {
        printf("%d %s\n", Platform_OpenContext("test", 0, 10, ePlatformSurface_Headless), Platform_GetError());
        printf("%d\n", Platform_HasContext());
    });
    EXPECT_EQ(r.out, "0 Platform_OpenContext: bad size 0 x 10\n0\n");
}
