// What the sprite, background, sound and font function families share: arguments of the longer
// or optional layouts read only when the caller passed them, string results, and the rectangle
// reads of the screen and of surfaces that the create and add functions start from.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class IBitmap;

// Argument i as an integer when it was passed; 0 when the call gave fewer arguments.
int32_t Arg_IntIfPassed(int argc, RValue* args, int i);
// Argument i as an integer flag (set when greater than 0); off when not passed.
bool Arg_FlagIfPassed(int argc, RValue* args, int i);
// Argument i as a bool; fallback when not passed.
bool Arg_BoolIfPassed(int argc, RValue* args, int i, bool fallback);
// The text of argument i when it is a string; null for any other kind (no error).
const char* Arg_TextIfString(const RValue* args, int i);

// Makes result a new string holding a copy of text (the empty string for null).
void Result_SetString(RValue& result, const char* text);
// The functions kept for old scripts that this runner does not support: a line on the debug
// console and -1.
void Result_Unsupported(RValue& result);

// Writes the pixels of a 32-bit platform bitmap, width x height, as a PNG file of the save area.
void Resource_WritePNG(IBitmap* bitmap, const char* name, int width, int height);

// Cuts the rectangle (x, y, w, h) to 0..width, 0..height; false when nothing is left.
bool Resource_ClipRect(int& x, int& y, int& w, int& h, int64_t width, int64_t height);
// A new 32-bit bitmap of a rectangle of the frame, cut to the visible room area first (a
// rectangle wholly outside reads nothing); null when nothing was read. The caller owns it.
IBitmap* Resource_ReadScreen(int x, int y, int w, int h);
// The same for a rectangle of a surface, cut to the surface; null for a missing surface.
IBitmap* Resource_ReadSurface(int surface, int x, int y, int w, int h);
