// Byte buffers: a block of memory with a read/write position and typed little-endian reads and
// writes of script values, used to save values (saved games, variable lists).
// TODO(issue 12): placeholder until byte buffers exist: one kind (grow, alignment 1), the
// types the value serialiser uses (s32, f64, string, u64), text, and raw reads.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Buffer kinds.
enum eBuffer_Format : int32_t {
    eBuffer_Format_Fixed = 0,
    eBuffer_Format_Grow = 1,
    eBuffer_Format_Wrap = 2,
    eBuffer_Format_Fast = 3,
    eBuffer_Format_VBuffer = 4,
};

// Data types of the typed reads and writes.
enum eBuffer_Type : int32_t {
    eBuffer_U8 = 1,
    eBuffer_S8 = 2,
    eBuffer_U16 = 3,
    eBuffer_S16 = 4,
    eBuffer_U32 = 5,
    eBuffer_S32 = 6,
    eBuffer_F16 = 7,
    eBuffer_F32 = 8,
    eBuffer_F64 = 9,
    eBuffer_Bool = 10,
    eBuffer_String = 11,
    eBuffer_U64 = 12,
    eBuffer_Text = 13,
};

class IBuffer {
public:
    // An empty grow buffer with alignment 1.
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // Writes value as type at the position: 0, -1 for a type it cannot write.
    virtual int Write(eBuffer_Type type, RValue* value);
    // Reads type at the position into out (released first): 0; at the end out is the number -3
    // and the result -1.
    virtual int Read(eBuffer_Type type, RValue* out);
    // Moves the position: base 0 from the start, 1 relative, 2 from the end. The new position.
    virtual int Seek(int base, int offset);

    // Writes text as a string (null writes an empty string).
    int Write(const char* text);
    // Reads a string; a memory-manager copy of its text (the caller frees it), null at the end.
    char* ReadString();
    // Copies up to size * count bytes from the position into memory, stopping at the end of
    // the buffer, and advances the position; the number of bytes copied.
    int Read(void* memory, int size, int count);

    uint8_t* m_pData = nullptr;
    int32_t m_Size = 0;
    int32_t m_Position = 0;
    int32_t m_UsedSize = 0;
    eBuffer_Format m_Type = eBuffer_Format_Grow;

private:
    bool Reserve(int32_t n);
    int WriteBytes(const void* p, int32_t n);
};
