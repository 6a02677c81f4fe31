// CRC-32 (reflected, polynomial 0xEDB88320, no final inversion): the engine's string hash.
#pragma once

#include <cstdint>

extern uint32_t g_crcTable[256];

// Fills g_crcTable; called once at start-up (and lazily by the first CRC call).
void InitFastCRC();
// Recomputes the table and compares; true when it matches.
bool CheckFastCRC();

// NOTE: CalcCRC(p, 5) picks the (data, n) overload and CalcCRC(p, 5u) the (text, start) one.

// CRC of a zero-terminated text from 0xFFFFFFFF.
uint32_t CalcCRC(const char* text);
// CRC of a zero-terminated text continuing from the register value start.
uint32_t CalcCRC(const char* text, uint32_t start);
// CRC of n bytes from 0xFFFFFFFF; 0xFFFFFFFF for n <= 0.
uint32_t CalcCRC(const char* data, int n);
// CRC of n bytes continuing from start; start for n <= 0.
uint32_t CalcCRC(const char* data, int n, uint32_t start);
// CRC of a zero-terminated text; 0xFFFFFFFF for null.
uint32_t CalcCRC_string(const char* text);
