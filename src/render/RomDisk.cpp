// The built-in files. The table is part of the program, so it is read without checks beyond
// the index; its end (for MemoryInRomDisk) is the end of its last file.
#include "render/RomDisk.h"

#include "render/Texture.h"

#include <cstring>

const uint8_t* RomDisk::ms_pRomDiskBase = nullptr;
int RomDisk::ms_nRomDiskSize = 0;

namespace {

// Where the table's last file ends, counted from its start.
int s_extent = 0;

int32_t Word(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

int Count() { return RomDisk::ms_pRomDiskBase ? Word(RomDisk::ms_pRomDiskBase) : 0; }

} // namespace

void RomDisk::Init(const uint8_t* table)
{
    ms_pRomDiskBase = table;
    ms_nRomDiskSize = 0;
    s_extent = 0;
    for (int i = 0; i < Count(); ++i) {
        ms_nRomDiskSize += Size(i);
        const int end = Word(table + 8 + 8 * i) + Size(i);
        s_extent = end > s_extent ? end : s_extent;
    }
}

const uint8_t* RomDisk::Load(int i)
{
    return i >= 0 && i < Count() ? ms_pRomDiskBase + Word(ms_pRomDiskBase + 8 + 8 * i) : nullptr;
}

int RomDisk::Size(int i) { return i >= 0 && i < Count() ? Word(ms_pRomDiskBase + 4 + 8 * i) : 0; }

Texture* RomDisk::LoadTexture(int i)
{
    ImageInfo info;
    return Graphics::CreateTextureFromFile(Load(i), (uint32_t)Size(i), &info, (eTextureFormat)0, true);
}

// NOTE: the range is the table's whole extent, not the sum of the file sizes: the files are
// spread out on 128-byte boundaries, so that sum falls short of the last files.
bool RomDisk::MemoryInRomDisk(const void* address)
{
    const auto* p = static_cast<const uint8_t*>(address);
    return ms_pRomDiskBase && p >= ms_pRomDiskBase && p < ms_pRomDiskBase + s_extent;
}
