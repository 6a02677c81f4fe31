// Benchmarks of drawing on the headless context: opening it, and running the measured frames
// either on its OpenGL (waiting for OpenGL at the end of each frame) or with every OpenGL call a
// no-op, which leaves the engine's own CPU cost.
#pragma once

#include "../tests/support/RenderCore.h"

#include <benchmark/benchmark.h>

// Opens the headless context; false, with the benchmark marked skipped, when it cannot.
inline bool BenchGL_Open(benchmark::State& state)
{
    if (OpenHeadlessGL())
        return true;
    state.SkipWithError("no headless OpenGL context");
    return false;
}

// Runs frame once per iteration on the real OpenGL table (withGL) or on no-op calls; the real
// table is back in place afterwards.
template <class F>
void BenchGL_RunFrames(benchmark::State& state, bool withGL, F frame)
{
    const GLApi real = g_GL;
    if (!withGL)
        g_GL = GLApi_NoOps();
    for (auto _ : state) {
        frame();
        if (withGL)
            g_GL.Finish();
    }
    g_GL = real;
}
