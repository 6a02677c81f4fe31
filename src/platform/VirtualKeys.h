// Virtual keys: on-screen rectangles that act as keys or mouse buttons, and their saved form.
// TODO: placeholder until input exists: the table and its saved-game block only.
#pragma once

#include <cstdint>

class IBuffer;

// Records in the table.
constexpr int VIRTUAL_KEY_MAX = 128;

// One record: flags (bit 0 in use, bit 1 visible; 0 free), its index, the rectangle and size,
// two values of the platform, and the key and button it presses.
struct SVirtualKey {
    int16_t flags;
    int16_t index;
    int32_t x, y, right, bottom, w, h, u, v, key, button;
};

extern SVirtualKey g_VirtualKeys[VIRTUAL_KEY_MAX];
// Records counted as in the table.
extern int32_t g_NumSoftwareKeys;

// Writes the block: version 851, the count, then every counted record.
void VirtualKeys_Serialise(IBuffer* buffer);
// Reads the block; false for another version or when the buffer ran out. A count beyond the
// table is read through and capped at the table.
bool VirtualKeys_DeSerialise(IBuffer* buffer);
// Frees all virtual keys (every record free, count 0).
void DeleteAllVirtualKeys();
