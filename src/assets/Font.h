// Fonts: the table of font resources, named by index and found by name.
// TODO: placeholder until fonts exist: no font is loaded yet.
#pragma once

// The index of the first font of that name (exact); -1 when none.
int Font_Find(const char* name);
