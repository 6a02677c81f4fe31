// The graphics start of the second pass (the device for the initial window, then the
// resource textures), the start-up splash stubs of this platform and a few platform stubs.
#pragma once

#include <cstdint>

// Keeps the display mode when the options ask to change it, opens the graphics device for
// the initial window and creates the background, sprite and font textures. False when the
// device cannot be opened.
bool InitGraphics();

// Splash stubs: nothing is shown on this platform; the show functions succeed at once.
void AdaptWindow();
void StopShow();
void Splash_Close_In_Main();
bool Splash_Show_Movie(const char* file, bool flag);
bool Splash_Show_Image(const char* file, int time);
bool Splash_Show_Text(const char* textOrFile, int time);
bool Splash_Is_Shown_In_Main();
extern bool is_shown_in_main;

// Platform stubs: no process priority; no default data file name (null).
void SetPriority();
const char* KZGetFileName();
// One multiply-with-carry step on each state; (first << 16) | (second & 0xFFFF).
uint32_t LocalRandom(uint32_t& first, uint32_t& second);
