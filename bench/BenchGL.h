// Benchmarks of drawing on the headless context: opening it, and running the measured frames
// either on its OpenGL (waiting for OpenGL at the end of each frame) or with every OpenGL call a
// no-op, which leaves the engine's own CPU cost.
#pragma once

#include "../tests/support/RenderCore.h"
#include "render/Display.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Opens the headless context; false, with the benchmark marked skipped, when it cannot.
inline bool BenchGL_Open(benchmark::State& state)
{
    if (OpenHeadlessGL())
        return true;
    state.SkipWithError("no headless OpenGL context");
    return false;
}

// Opens a headless context of w x h (SDL's offscreen driver on Mesa) and starts the graphics on
// it, once per process (the first call's size holds); false when either fails. Frames are not
// paced to a display refresh.
inline bool BenchGL_OpenDisplay(int w, int h)
{
    static const bool opened = [w, h] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
        setenv("MESA_GLSL_VERSION_OVERRIDE", "120", 0);
        g_Sync = false; // the frame's own cost, not the display's refresh
        return GLHost_Open("bench", w, h, ePlatformSurface_Headless) && GR_D3D_Init(nullptr, w, h, 0);
    }();
    return opened;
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
