// Byte buffers: a block of memory with a kind (fixed, grow, wrap, fast, vertex), a power-of-two
// alignment, a read/write position and typed little-endian reads and writes of script values.
// Scripts reach them by id (containers/BufferTable.h); the engine uses them for saved games,
// value serialisation, the debugger link, network packets and in-memory files.
//
// Typed operations report by result: 0 success, -1 bad type or unreadable, -2 no room, -4 type
// not supported by the fast kind. They never raise errors; messages belong to the script layer.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Buffer kinds.
enum eBuffer_Format : int32_t {
    eBuffer_Format_Fixed = 0,
    eBuffer_Format_Grow = 1,
    eBuffer_Format_Wrap = 2,
    eBuffer_Format_Fast = 3,
    eBuffer_Format_VBuffer = 4, // behaves as fixed
};

// Data types of the typed reads and writes.
enum eBuffer_Type : int32_t {
    eBuffer_U8 = 1,
    eBuffer_S8 = 2,
    eBuffer_U16 = 3,
    eBuffer_S16 = 4,
    eBuffer_U32 = 5,
    eBuffer_S32 = 6,
    eBuffer_F16 = 7, // neither writable nor readable
    eBuffer_F32 = 8,
    eBuffer_F64 = 9,
    eBuffer_Bool = 10,
    eBuffer_String = 11, // the text and a zero byte
    eBuffer_U64 = 12,
    eBuffer_Text = 13, // the text without terminator
};

// The 20-byte header of a buffer file: "BUFF", version 1, three words nothing interprets.
struct BufferFileHeader {
    uint8_t magic[4];
    int32_t version;
    int32_t reserved[3];
};

class IBuffer {
public:
    // An empty grow buffer with alignment 1 (size 0, no block).
    IBuffer();
    // A zeroed block of size bytes aligned to GetPOW2Alignment(alignment). When the block cannot
    // be had the buffer has size 0 and no data.
    IBuffer(int size, eBuffer_Format kind, int alignment);
    // Wraps existing memory without moving it; with owns the memory is freed with the buffer.
    IBuffer(void* memory, int size, eBuffer_Format kind, int alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // Writes value as type at the aligned position and advances: 0, -1 or -2.
    virtual int Write(eBuffer_Type type, RValue* value);
    // Reads type at the aligned position into out (released first): 0; past the end out is the
    // number -3 and the result -1; f16 and unknown types give 0 and -1.
    virtual int Read(eBuffer_Type type, RValue* out);
    // Moves the position: base 0 from the start, 1 relative, 2 back from the end; the new position.
    virtual int Seek(int base, int offset);
    // Reads type at offset without moving; out of range leaves out as it was; strings, text,
    // u64, f16 and unknown types give 0.
    virtual void Peek(int offset, eBuffer_Type type, RValue* out);
    // Writes value as type at offset without moving; nothing when it does not fit.
    virtual void Poke(int offset, eBuffer_Type type, RValue* value);
    // Writes the range (size < 0: all) as the whole file name in the save area.
    virtual bool Save(const char* name, int offset, int size);
    // Copies size bytes (< 0: all) of the file from srcOffset into the buffer at dstOffset; false
    // for a URL or a missing file.
    virtual bool Load(const char* name, int srcOffset, int size, int dstOffset);
    // out = the range as Base64 text.
    virtual void Base64encode(RValue* out, int offset, int size);
    // Decodes text and copies the decoded bytes (at most size when size >= 0) at dstOffset;
    // false for a null text.
    virtual bool Base64decode(const char* text, int dstOffset, int size);
    // out = the MD5 of the range as 32 lowercase hex digits; nothing for a buffer of size 0.
    virtual void MD5(RValue* out, int offset, int size);
    // out = the SHA-1 of the range as 40 lowercase hex digits.
    virtual void SHA1(RValue* out, int offset, int size);
    // A new block of size bytes keeping the old bytes that fit; false (nothing changed) for a
    // negative size or when the block cannot be had.
    virtual bool Resize(int size);
    // Copies size bytes (< 0: all) from srcOffset into target at dstOffset.
    virtual void Copy(int srcOffset, int size, IBuffer* target, int dstOffset);
    // Writes value as type repeatedly over the range; stride <= 0 places copies at aligned
    // offsets; with zeroGaps the bytes between copies become 0.
    virtual void Fill(int offset, int size, eBuffer_Type type, RValue* value, int stride, bool zeroGaps);
    // Copies the surface's pixels, 4 bytes each, row by row to offset, rowGap bytes after each row.
    // Both are defined with the surfaces (render/BufferSurface.cpp).
    void GetSurface(int surface, int mode, int offset, int rowGap);
    // Uploads width x height pixels read at offset into the surface.
    void SetSurface(int surface, int offset, int rowGap);

    // Bytes after the position (0 at or past the size).
    int32_t Remaining() const { return m_Size > m_Position ? m_Size - m_Position : 0; }

    // The byte count of a type; 0 for strings, text and unknown types.
    static int SizeOf(eBuffer_Type type);
    // 1 below 2, else the smallest power of two >= n, at most 1024.
    static int GetPOW2Alignment(int n);
    // Copies count bytes (< 0: all) of source from srcOffset into target at dstOffset, growing a
    // target when grow is set and wrapping either side as asked. The end offset, or -1.
    static int CopyMemoryToBuffer(IBuffer* target, const uint8_t* source, int sourceLength, int srcOffset, int count,
                                  int dstOffset, bool grow, bool dstWrap, bool srcWrap);
    // The same between two plain blocks; the end offset in target, or -1.
    static int CopyMemoryToMemory(uint8_t* target, int targetLength, const uint8_t* source, int sourceLength,
                                  int srcOffset, int count, int dstOffset, bool dstWrap, bool srcWrap);
    // A new memory-manager block holding the range (wrapping when wrap is set); the caller frees
    // it. False (and null) for an empty range.
    bool SaveToFileInMemory(uint8_t** block, int* length, int offset, int size, bool wrap);
    // Load from a block in memory.
    bool LoadFromFileInMemory(const uint8_t* block, int length, int srcOffset, int size, int dstOffset);
    // Writes text as a string (null writes an empty string).
    int Write(const char* text);
    // Reads a string; a memory-manager copy of its text (the caller frees it), null when none.
    char* ReadString();
    // Writes size x count raw bytes at the position; the bytes written.
    int Write(const void* memory, int size, int count);
    // Reads up to size x count raw bytes at the position; the bytes read.
    int Read(void* memory, int size, int count);
    // Reads the header of a buffer file (save area, else bundle); true for "BUFF" version 1.
    static bool GetBufferFileHeader(const char* name, BufferFileHeader* header);
    // Reads the header from Base64 text; true for "BUFF" version 1.
    static bool GetBufferFileHeaderFromBase64(const char* text, BufferFileHeader* header);

    uint8_t* m_pRawData = nullptr; // the allocation, or the wrapped memory
    int32_t m_AllocSize = 0;       // size + alignment for owned blocks
    uint8_t* m_pData = nullptr;    // first byte: the raw block rounded up to the alignment
    int32_t m_Size = 0;            // usable bytes
    int32_t m_Alignment = 1;       // power of two, 1 to 1024
    eBuffer_Format m_Type = eBuffer_Format_Grow;
    int32_t m_Position = 0;   // read/write position
    int32_t m_UsedSize = 0;   // high-water mark of writes and copies, at most m_Size
    int32_t m_WrapOffset = 0; // keeps aligned positions of a wrap buffer continuous across wraps
    int32_t m_UseCount = 0;   // the buffer may not be deleted while above 0
    RValue m_Temp;            // scratch value of the string helpers and serialising callers
    bool m_OwnsMemory = false;

protected:
    // Aligns the position before a typed access (wrapping a wrap buffer); false when the
    // aligned position leaves the int32 range.
    bool AlignPosition();
    // Raises the used size to end (capped at the size).
    void RaiseUsedSize(int64_t end);
    // Copies n bytes at offset with wrap-around (offset already inside the buffer).
    void WrapWrite(int offset, const uint8_t* bytes, int n);
    void WrapRead(int offset, uint8_t* bytes, int n);
    // Advances the position by n with the wrap rule of a wrap buffer.
    void AdvanceWrapped(int n);
    // The range [*offset, *offset + *size) clamped as Save does; false when empty.
    bool ClampRange(int* offset, int* size) const;
};

// Kinds 0, 1, 2 and 4.
class Buffer_Standard final : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// Kind 3: per-byte access without alignment, wrap or type dispatch; only u8.
class Buffer_Fast final : public IBuffer {
public:
    using IBuffer::IBuffer;
    using IBuffer::Read;
    using IBuffer::Write;

    // u8 only (-4 otherwise); -2 at or past the size.
    int Write(eBuffer_Type type, RValue* value) override;
    int Read(eBuffer_Type type, RValue* out) override;
    // u8 at offsets 0 .. size - 1 only; anything else gives 0 / writes nothing.
    void Peek(int offset, eBuffer_Type type, RValue* out) override;
    void Poke(int offset, eBuffer_Type type, RValue* value) override;
};

// Encodes value as type into out (at most 8 bytes, or the text for strings). The byte count,
// -1 for a type that cannot be written (f16, unknown, a null string). For strings *text is set
// to the value's text and the count includes the terminator for type 11.
int Buffer_Encode(eBuffer_Type type, RValue* value, uint8_t out[8], const char** text);
// Decodes n = SizeOf(type) bytes into out (released first); false for f16, strings and unknown types.
bool Buffer_Decode(eBuffer_Type type, const uint8_t* bytes, RValue* out);
