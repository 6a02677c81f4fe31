// Text layout and drawing as the high-score table and the in-window message use them.
// TODO(fonts and text): placeholder until text layout exists: nothing is drawn and every text
// measures 0 pixels; each draw is handed to a hook, for the tests.
#pragma once

// The widest line of the laid-out text in pixels (separation, and wrap width below 0 for none).
int GR_Text_Width(const char* text, int separation, int width);
// Draws the text at (x, y) with the current font, colour and alignment (separation below 0:
// the font height; width below 0: no wrapping). The text is rewritten in place.
void GR_Text_Draw(float x, float y, char* text, int separation, int width);

// Called with every text GR_Text_Draw is given (null: none).
extern void (*g_pTextDrawPendingHook)(float x, float y, const char* text);
