// What the text module's start and shutdown leave to be built.
// TODO(text): placeholder until it exists.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;

void FINALIZE_Graphics_Text() {}
void GR_Text_ResetToDefault() {}
