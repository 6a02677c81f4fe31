// Fonts: the font table.
// TODO: placeholder until fonts exist; the table is empty.

#include "assets/Font.h"

int Font_Find(const char*) { return -1; }
