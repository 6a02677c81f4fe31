// The fixture of CPU-side rendering tests: a recording OpenGL table (FakeGL) in place and the
// rendering core started on it, the log emptied before the test body runs.
#pragma once

#include "support/FakeGL.h"
#include "support/RenderCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

    // Draws what is batched and returns the vertices drawn (format 24: x, y, z, colour, u, v),
    // the log emptied.
    struct SVertex {
        float x, y, u, v;
        uint32_t colour;
    };
    std::vector<SVertex> Drawn()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
        std::vector<SVertex> out;
        for (const FakeGL::Draw& d : gl.draws)
            for (int i = 0; i < d.count; ++i) {
                uint32_t colour;
                memcpy(&colour, d.bytes.data() + (size_t)i * d.stride + 12, 4);
                out.push_back({d.Float(i, 0), d.Float(i, 1), d.Float(i, 4), d.Float(i, 5), colour});
            }
        gl.Clear();
        return out;
    }

    FakeGL gl;
};
