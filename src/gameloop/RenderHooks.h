// What render and platform need from the layers above them: the game loop's start-up, frame and
// shutdown, the rooms' views and cameras, the profiler, the assets' drawing and the audio debug
// displays. Installed by CoreHooks_Install with the core's and the containers' hooks.
#pragma once

// Installs the render and platform hooks.
void RenderHooks_Install();
