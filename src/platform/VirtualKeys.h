// Virtual keys: rectangles on the screen that act as keys or mouse buttons while a pointer
// holds them. Defined in options.ini or by scripts, tested against the pointer records every
// step, drawn as white rectangles when visible, and saved with a saved game.
#pragma once

#include <cstdint>

class IBuffer;
class IniFile;

// Records in the table that IO_Init makes.
constexpr int VIRTUAL_KEY_MAX = 128;
// Record flags.
constexpr int16_t VIRTUAL_KEY_IN_USE = 1;
constexpr int16_t VIRTUAL_KEY_VISIBLE = 2;

// One virtual key: flags (0 free), its position in the table (script handles are index + 1),
// the rectangle in GUI coordinates (right and bottom exclusive) and its size, two texture
// coordinates nothing uses, and the key value it presses (0: the mouse button instead).
struct SVirtualKeyDef {
    int16_t flags;
    int16_t index;
    int32_t x, y, right, bottom, w, h, u, v, key, button;
};

// The table (null before IO_Init and after IO_Quit) and its records in use by count.
extern SVirtualKeyDef* g_pVirtualKeys;
extern int32_t g_NumSoftwareKeys;
// Bit j: key j was hit in the previous step.
extern uint32_t g_LastVirtualKeys;
// The ini's TEXTURE text, or null; nothing uses it.
extern char* g_VirtualKeyTexture;

// Makes a zeroed table of count records, each knowing its index (replacing any table).
void VirtualKeys_Create(int count);
// Frees the table: no table, count 0.
void VirtualKeys_Free();
// Reads the IO_VIRTUAL_BUTTONS and IO_BUTTON_n sections (making the table when there is none),
// then the platform's options.
void IO_Setup(IniFile* ini);
// The per-step hit test of the pointer records: sets the keys' and buttons' flags.
void ProcessVirtualKeys();
// Draws the visible keys as white rectangles.
void IO_Render();
// One corner of a drawn key: the 24-byte vertex (position, depth, colour, texture coordinates).
struct SVirtualKeyVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Keys in use and visible.
int VirtualKeys_VisibleCount();
// The six corners (two triangles) of each visible key in window pixels, for at most
// maxVertices corners; the number written (0 without a GUI size).
int VirtualKeys_Vertices(SVirtualKeyVertex* out, int maxVertices);
// The first free record, or null when all are in use.
SVirtualKeyDef* AllocateVirtualKey();
// Frees a record; by index, only 0 to g_NumSoftwareKeys - 1.
void FreeVirtualKey(SVirtualKeyDef* key);
void FreeVirtualKey(int index);
// Frees every record (the table stays).
void DeleteAllVirtualKeys();
// Writes the saved-game block: version 851, the count, then every counted record.
void VirtualKeys_Serialise(IBuffer* buffer);
// Reads the block; false (the table unchanged) for another version or a block shorter than its
// count. Records past the table are read through and dropped.
bool VirtualKeys_DeSerialise(IBuffer* buffer);
// The key value and the mouse button of the ini's KEY and BUTTON texts.
int ValueToKey(const char* text);
int ValueToButton(const char* text);
