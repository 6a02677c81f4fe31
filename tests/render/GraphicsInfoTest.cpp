/*
 * Expects the context to report a version beginning with 2.1, non-empty vendor and renderer
 * strings, and a device size equal to the headless one.
 */
#include "render/GraphicsInfo.h"

#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <string>

using GraphicsInfo = GLTest;

TEST_F(GraphicsInfo, TheContextsStringsAndSizeAreReported)
{
    EXPECT_EQ(std::string(GR_GetGLVersion()).rfind("2.1", 0), 0u) << GR_GetGLVersion();
    EXPECT_NE(std::string(GR_GetGLVendor()), "");
    EXPECT_NE(std::string(GR_GetGLRenderer()), "");
    EXPECT_EQ(g_DeviceWidth, kHeadlessWidth);
    EXPECT_EQ(g_DeviceHeight, kHeadlessHeight);
}
