// The window system's message box with buttons, for the dialogs.
#pragma once

// Shows a modal box titled title with text and count buttons (left to right, the first one the
// default and the last one the answer to Escape) and waits for an answer: the index of the
// button pressed, or -1 when the window system shows no box (no window system, or a headless
// video driver). A request to end the game (SIGTERM, SIGINT, the window's close) closes the box,
// or keeps it from opening, answered as a box the user closed (the last button); the request
// stays queued for the shell.
int Platform_ShowButtonBox(const char* title, const char* text, const char* const* buttons, int count);

// Tests: a stand-in answering in place of the window system's box, called with the same
// arguments and answering as it would (null: the window system's box again).
typedef int (*PFN_PLATFORM_BUTTON_BOX)(const char* title, const char* text, const char* const* buttons, int count);
void Platform_SetButtonBoxStandIn(PFN_PLATFORM_BUTTON_BOX standIn);
