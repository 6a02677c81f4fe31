// CStream: the growable little-endian memory stream of the resource loaders and of the
// container text forms. Typed items (int32, int64, double, 4-byte boolean, counted string),
// plain and zlib-compressed sub-streams, whole-file loads and the hex text form.
#pragma once

#include <cstdint>
#include <cstdio>

class IBitmap;

class CStream {
public:
    // A stream owning initialSize zeroed bytes (no block for 0 or less).
    explicit CStream(int initialSize = 0);
    // Frees the block unless the stream is a view.
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Frees the block unless a view; size 0, no data; the position is left as it was.
    void Clear();
    // Clear, then deletes the stream itself (which must come from new).
    void Free();

    // Takes block as the data without copying: size = size, position 0; a block of the stream's
    // own that it held before is freed. The view flag keeps its value, so the caller decides who
    // frees the new block.
    void LoadFromMemory(void* block, int64_t size);
    // Replaces the data with the file name (save area first, then the bundle) from byte skip on;
    // the position is not reset. False, and an empty stream, when the file is missing or skip is
    // negative or beyond its length.
    bool LoadFromFile(const char* name, int skip);
    // Writes bytes 0 to the position as the whole save-area file name (through the file layer);
    // false when there is nothing to write or the write fails.
    bool SaveToFile(const char* name);

    // The block (null when there is none).
    void* GetMemory() const { return m_pData; }
    // The bytes in the block; for a stream written to, more than the bytes written.
    int GetSize() const { return (int)m_Size; }
    // The current read/write offset; for a stream written to, the bytes written.
    int GetPosition() const { return (int)m_Position; }
    // Moves the position, clamped to 0 .. size.
    void SetPosition(int64_t position);
    // Origin 0 from the start, 1 from the position, 2 from the end; the result is clamped to
    // 0 .. size. Any other origin leaves the position. Returns the position.
    int Seek(int offset, int16_t origin);
    // True when the data belongs to someone else and is never freed by this stream.
    bool IsView() const { return m_bView; }
    // Bytes between the position and the size.
    int Remaining() const { return m_Position < m_Size ? (int)(m_Size - m_Position) : 0; }

    // Makes sure n bytes fit at the position (size grows to max(2 x size, position + n));
    // returns n, or 0 when n < 1 or the block cannot grow.
    int _AllocExtraSpace(int n);

    // Copies n bytes in at the position; returns n, or 0 for a null source, n < 1 or no room.
    int Write(const void* source, int n);
    // The same as Write.
    int WriteBuffer(const void* source, int n) { return Write(source, n); }
    // Typed items: 4-byte int, 8-byte int, 8-byte double.
    void WriteInteger(int32_t value);
    void WriteInteger64(int64_t value);
    void WriteReal(double value);
    // 4 bytes: 1 or 0.
    void WriteBoolean(bool value);
    // Byte count, then the bytes (no terminator); null writes count 0.
    void WriteString(const char* text);
    // Compresses source's bytes 0 .. its size and writes them as a counted sub-stream; the
    // source's position is restored.
    void WriteCompressedStream(CStream* source);
    // Kept for the loaders' interface; they write nothing.
    void WriteStream(CStream*) {}
    void WriteBitmap(IBitmap*) {}

    // Typed reads (int32, int64, double, boolean): 0 / false when the item does not fit before the end. A read starting at or
    // past the end leaves the position; an item cut short by the end moves it to the end.
    int32_t ReadInteger();
    int64_t ReadInteger64();
    double ReadReal();
    bool ReadBoolean();
    // A new zero-terminated memory-manager copy (the caller frees it) of at most count bytes;
    // null for count 0, a negative count or a count field cut short.
    char* ReadString();
    // As ReadString, also stored through out.
    char* ReadString(char** out);
    // Copies min(n, remaining) bytes out; returns the count.
    int Read(void* destination, int n);
    // The same as Read.
    int ReadBuffer(void* destination, int n) { return Read(destination, n); }
    // Takes count bytes of source (count 0: source's whole block). With view, this stream
    // becomes a view of source's bytes at its position (no copy). Returns the bytes taken.
    int64_t CopyFrom(CStream* source, int64_t count, bool view);
    // CopyFrom without a view.
    int64_t CopyFrom(CStream* source, int64_t count) { return CopyFrom(source, count, false); }
    // A new owning stream (position 0) holding the next counted sub-stream.
    CStream* ReadStream();
    // A new owning stream (position 0) with the next compressed sub-stream inflated; null when
    // it does not inflate. The position ends after the compressed bytes.
    CStream* ReadCompressedStream();
    // Skips a counted sub-stream.
    void SkipCompressedStream();
    // A bitmap loaded from the next compressed sub-stream; null for a zero flag. Defined with
    // the bitmaps (render/Bitmap.cpp).
    IBitmap* ReadBitmap();
    // Kept for the loaders' interface: always 0.
    int CheckSum() { return 0; }

    // Two upper-case hex digits per byte from 0 to the position in a new memory-manager text
    // (the caller frees it); null when the position is 0.
    void ConvertToString(char** out);
    // Replaces the data with the bytes of a hex text (either case, aligned pairs, a trailing odd
    // character ignored); position 0. Decoding stops at the first pair that is not hex. An empty
    // or null text changes nothing. True when every pair was hex.
    bool ConvertFromString(const char* text);

    // Unscrambles count bytes from start (count <= 0: to the end) with the table of key.
    void Decrypt(int key, int start, int count);
    // As Decrypt, also subtracting each byte's offset.
    void Decrypt2(int key, int start, int count);
    // Scrambling is never needed: they do nothing.
    void Encrypt(int, int, int) {}
    void Encrypt2(int, int, int) {}
    // A new stream (position 0) with the next scrambled sub-stream unscrambled; null when it is
    // cut short or damaged.
    CStream* ReadEncryptedStream();

private:
    // Gives a view its own copy of the bytes before anything may grow or replace them.
    bool TakeOwnership();

    bool m_bView;
    int64_t m_Size;
    int64_t m_Position;
    uint8_t* m_pData;
};

// "0123456789ABCDEF"[value & 15].
char IntToHex(int value);
// The value of hex digit c: (c & 15) + 9 when bit 6 is set, else c & 15.
int Hex2Int(char c);
// True for "0"-"9", "A"-"F", "a"-"f".
bool isHexdigit(char c);

// Deflates source from its position to its size into destination, 16384 bytes at a time;
// 0 on success, else a zlib error code or -1 when the destination cannot grow.
int ZCompressStream(CStream* source, CStream* destination, int level);
// Inflates source from its position to its size into destination; 0 on success, -3 for
// damaged or truncated data, -4 out of memory, -1 when the destination cannot grow.
int ZDecompressStream(CStream* source, CStream* destination);
// The inflate side's allocator: a zeroed memory-manager block of items x size bytes.
void* MyZAlloc(void* opaque, unsigned items, unsigned size);
void MyZFree(void* opaque, void* block);

// A file position from an int (sign-extended), and its low 32 bits.
void SetFPOS(int value, fpos_t* position);
int GetFPOS(const fpos_t* position);

// Rebuilds the legacy substitution table and its inverse from key.
void SetKey(int key);
