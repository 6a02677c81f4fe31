// Message boxes through SDL. A headless video driver (offscreen, dummy) has none; without an
// open video system SDL would reach for the X server on its own, so no box is tried then either.

#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

PFN_PLATFORM_BUTTON_BOX s_standIn = nullptr;

} // namespace

void Platform_SetButtonBoxStandIn(PFN_PLATFORM_BUTTON_BOX standIn) { s_standIn = standIn; }

int Platform_ShowButtonBox(const char* title, const char* text, const char* const* buttons, int count)
{
    if (s_standIn)
        return s_standIn(title, text, buttons, count);
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0 || count <= 0)
        return -1;
    std::vector<SDL_MessageBoxButtonData> data((size_t)count);
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == count - 1)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data[(size_t)i].flags = flags;
        data[(size_t)i].buttonid = i;
        data[(size_t)i].text = buttons[i];
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GL_GetCurrentWindow();
    box.title = title ? title : "";
    box.message = text ? text : "";
    box.numbuttons = count;
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return -1;
    // Closing the box counts as its last button.
    return pressed >= 0 && pressed < count ? pressed : count - 1;
}
