// The built-in files: a table of images compiled into the program (the particle shape textures
// and the debug font texture), named by index. Table layout (little-endian int32): the file
// count, then per file its size and its offset from the table's start.
#pragma once

#include <cstdint>

class Texture;

// The table compiled into the program (generated at build time).
extern const uint8_t g_RomDisk[];

class RomDisk {
public:
    // Records the table and the total of its file sizes; called once at start-up.
    static void Init(const uint8_t* table);
    // The address of file i; null for an index that is not valid.
    static const uint8_t* Load(int i);
    // The size of file i; 0 for an index that is not valid.
    static int Size(int i);
    // A texture over file i (uploaded when first used); a texture without data for an index
    // that is not valid.
    static Texture* LoadTexture(int i);
    // True when the address lies inside the table's files.
    static bool MemoryInRomDisk(const void* address);

    static const uint8_t* ms_pRomDiskBase;
    // The sum of the file sizes.
    static int ms_nRomDiskSize;
};
