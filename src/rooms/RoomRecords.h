// Checked reads of the counted lists inside room records of the loaded data file (a u32 count,
// then that many u32 record offsets), shared by the room and the layer readers.
#pragma once

#include <cstdint>

// The list at file offset off: its count and the address of its offsets. Offset 0 is an empty
// list. False when the count is negative or the offsets do not lie inside the file.
bool RoomRecord_ReadList(uint32_t off, int32_t& count, const uint8_t*& items);
// The record of item i of a list, size bytes inside the file; null otherwise.
const uint8_t* RoomRecord_ListItem(const uint8_t* items, int32_t i, uint32_t size);
