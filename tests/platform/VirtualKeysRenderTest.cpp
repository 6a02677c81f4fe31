// The visible virtual keys go into the vertex batch as one untextured triangle list of 24-byte
// vertices, six corners a key; hidden keys and a missing table draw nothing.
#include "platform/VirtualKeys.h"

#include "support/FakeGL.h"
#include "support/RenderCore.h"

#include <gtest/gtest.h>

namespace {

class VirtualKeysRender : public testing::Test {
protected:
    void SetUp() override
    {
        StartRenderCore();
        g_DeviceWidth = 320;
        g_DeviceHeight = 240;
    }
    void TearDown() override
    {
        VirtualKeys_Free();
        g_DeviceWidth = g_DeviceHeight = 0;
        StopRenderCore();
    }
    FakeGL gl;
};

TEST_F(VirtualKeysRender, VisibleKeysAreSixCornersEachInOneTriangleList)
{
    IO_Render();
    EXPECT_EQ(g_CurrentVertexCount, 0) << "no table";
    VirtualKeys_Create(VIRTUAL_KEY_MAX);
    SVirtualKeyDef& shown = g_pVirtualKeys[3];
    shown = {VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE, 3, 8, 4, 18, 14, 10, 10, 0, 0, 65, 0};
    g_pVirtualKeys[5] = {VIRTUAL_KEY_IN_USE, 5, 0, 0, 50, 50, 50, 50, 0, 0, 66, 0};
    IO_Render();
    ASSERT_EQ(g_CurrentVertexCount, 6);
    EXPECT_EQ(g_LastPrimType, ePrim_TriangleList);
    EXPECT_EQ(g_pLastTexture, nullptr);
    EXPECT_EQ(g_LastVertexSize, 24);
    const auto* v = (const SVirtualKeyVertex*)SrcVerts;
    EXPECT_FLOAT_EQ(v[0].x, 8);
    EXPECT_FLOAT_EQ(v[0].y, 4);
    EXPECT_FLOAT_EQ(v[2].x, 18);
    EXPECT_FLOAT_EQ(v[2].y, 14);
}

} // namespace
