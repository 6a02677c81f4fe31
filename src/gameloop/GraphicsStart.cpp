// The graphics start and the splash and platform stubs of this platform.

#include "gameloop/GraphicsStart.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "core/Console.h"
#include "gameloop/Header.h"
#include "gameloop/Options.h"
#include "platform/Shell.h"
#include "render/Graphics.h"

// Opens the graphics device, then builds the resource textures on it, and answers the splash and
// platform calls without doing any work. LocalRandom stands apart: its state lives with the
// caller.
bool is_shown_in_main = false;

bool InitGraphics()
{
    if (option_changeresolution)
        DisplaySet(-1, -1, -1, -1);
    init_csol->Output("GR_D3D_Init()\n");
    // The header's window size and flags must be loaded by now; when this fails, no texture is
    // created.
    if (!GR_D3D_Init(Shell_MainWindow(), g_InitialScreenSizeX, g_InitialScreenSizeY, g_InitialScreenFlags))
        return false;
    init_csol->Output("Background_InitTextures()\n");
    Background_InitTextures();
    init_csol->Output("Sprite_InitTextures()\n");
    Sprite_InitTextures();
    init_csol->Output("Font_InitTextures()\n");
    Font_InitTextures();
    Graphics::EndInit();
    return true;
}

void AdaptWindow() {}

void StopShow() {}

void Splash_Close_In_Main() {}

bool Splash_Show_Movie(const char*, bool) { return true; }

bool Splash_Show_Image(const char*, int) { return true; }

bool Splash_Show_Text(const char*, int) { return true; }

bool Splash_Is_Shown_In_Main() { return is_shown_in_main; }

void SetPriority() {}

const char* KZGetFileName() { return nullptr; }

// Both states change in place. From 1 and 1 they become 36969 and 18000; a state of 0 stays 0, so
// both need non-zero seeds.
uint32_t LocalRandom(uint32_t& first, uint32_t& second)
{
    first = 36969u * (first & 0xFFFF) + (first >> 16);
    second = 18000u * (second & 0xFFFF) + (second >> 16);
    return (first << 16) | (second & 0xFFFF);
}
