// Render targets.
// TODO(display, render targets and surfaces): placeholder until render targets exist.
#include "render/RenderTarget.h"

bool g_bForceSurfaceFlush = false;

void _SetupRenderTargetFBO(Texture*, int, int) {}
