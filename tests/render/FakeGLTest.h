// The fixture of CPU-side rendering tests: a recording OpenGL table (FakeGL) in place and the
// rendering core started on it, the log emptied before the test body runs.
#pragma once

#include "support/FakeGL.h"
#include "support/RenderCore.h"

#include <gtest/gtest.h>

class FakeGLTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartRenderCore();
        gl.Clear();
    }
    void TearDown() override
    {
        g_RenderTargetActive = 1;
        StopRenderCore();
    }

    FakeGL gl;
};
