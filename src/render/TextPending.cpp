// Text layout and drawing.
// TODO(fonts and text): placeholder until text layout exists (see TextPending.h).

#include "render/TextPending.h"

void (*g_pTextDrawPendingHook)(float x, float y, const char* text) = nullptr;

int GR_Text_Width(const char*, int, int) { return 0; }

void GR_Text_Draw(float x, float y, char* text, int, int)
{
    if (g_pTextDrawPendingHook && text)
        g_pTextDrawPendingHook(x, y, text);
}
