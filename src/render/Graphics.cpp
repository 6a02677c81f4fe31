// What the window colour and the text module's start and shutdown leave to be built.
// TODO(text, window): placeholder until they exist.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;

void GR_Window_Set_Color(int) {}
void FINALIZE_Graphics_Text() {}
void GR_Text_ResetToDefault() {}
