// The engine's CRC-32: the reflected table-driven checksum of ISO 3309 without the final
// inversion, used as the string hash of variable names and map keys and as the checksum of
// reliable network packets. The table is built once, on first use or by InitFastCRC.
#include "core/CRC.h"

#include <atomic>
#include <mutex>

uint32_t g_crcTable[256];

namespace {

std::once_flag s_tableOnce;
std::atomic<bool> s_tableReady{false};

uint32_t CrcOfByte(uint32_t byte)
{
    uint32_t c = byte;
    for (int k = 0; k < 8; ++k) {
        c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return c;
}

void BuildTable()
{
    for (uint32_t i = 0; i < 256; ++i) {
        g_crcTable[i] = CrcOfByte(i);
    }
    s_tableReady.store(true, std::memory_order_release);
}

inline void EnsureTable()
{
    if (!s_tableReady.load(std::memory_order_acquire)) {
        InitFastCRC();
    }
}

inline uint32_t Fold(uint32_t crc, const unsigned char* p, const unsigned char* end)
{
    while (p != end) {
        crc = (crc >> 8) ^ g_crcTable[(crc ^ *p++) & 0xFF];
    }
    return crc;
}

inline uint32_t FoldText(uint32_t crc, const unsigned char* p)
{
    for (; *p; ++p) {
        crc = (crc >> 8) ^ g_crcTable[(crc ^ *p) & 0xFF];
    }
    return crc;
}

} // namespace

void InitFastCRC()
{
    // Threads may hash before start-up has run; the table is written exactly once.
    std::call_once(s_tableOnce, BuildTable);
}

bool CheckFastCRC()
{
    EnsureTable();
    for (uint32_t i = 0; i < 256; ++i) {
        if (g_crcTable[i] != CrcOfByte(i)) {
            return false;
        }
    }
    return true;
}

uint32_t CalcCRC(const char* text, uint32_t start)
{
    if (text == nullptr) {
        return start;
    }
    EnsureTable();
    return FoldText(start, reinterpret_cast<const unsigned char*>(text));
}

uint32_t CalcCRC(const char* text)
{
    return CalcCRC(text, 0xFFFFFFFFu);
}

uint32_t CalcCRC(const char* data, int n, uint32_t start)
{
    if (data == nullptr || n <= 0) {
        return start;
    }
    EnsureTable();
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    return Fold(start, p, p + n);
}

uint32_t CalcCRC(const char* data, int n)
{
    return CalcCRC(data, n, 0xFFFFFFFFu);
}

uint32_t CalcCRC_string(const char* text)
{
    return CalcCRC(text, 0xFFFFFFFFu);
}
