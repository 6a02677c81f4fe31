// The back end's multisample levels.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;

