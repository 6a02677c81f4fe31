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
    // The debug drawing ends by putting the game's matrices back, which draws the batch first.
    ASSERT_EQ(gl.draws.size(), 1u);
    const FakeGL::Draw& d = gl.draws[0];
    EXPECT_EQ(d.mode, (GLenum)GL_TRIANGLES);
    EXPECT_EQ(d.stride, 24);
    ASSERT_EQ(d.count, 6);
    EXPECT_FLOAT_EQ(d.Float(0, 0), 8);
    EXPECT_FLOAT_EQ(d.Float(0, 1), 4);
    EXPECT_FLOAT_EQ(d.Float(2, 0), 18);
    EXPECT_FLOAT_EQ(d.Float(2, 1), 14);
}

} // namespace
