// _KZFILE: an in-memory file of the file layer. The whole file lives in a grow buffer; reads and
// writes work on the buffer, and a writable file is written back whole when it is closed
// (LoadSave::fclose). The LoadSave f* functions (platform/LoadSave.h) operate on it; the line
// readers below serve the text-file script functions.
#pragma once

#include <cstdint>

class IBuffer;

struct _KZFILE {
    // A file that takes over a memory-manager block of length bytes (none: an empty file),
    // position 0, not writable.
    explicit _KZFILE(char* block = nullptr, int length = 0);
    ~_KZFILE();
    _KZFILE(const _KZFILE&) = delete;
    _KZFILE& operator=(const _KZFILE&) = delete;

    // The file's length: the buffer's used length (the buffer's size may run ahead of it).
    int32_t Size() const;
    // Writes n bytes at the position, growing the file; the bytes written.
    int Write(const void* bytes, int n);

    IBuffer* m_pBuffer;       // the bytes; its position is the file's position
    bool m_bText = false;     // opened with 't'
    char* m_pPath = nullptr;  // where a writable file is written back (memory-manager copy)
    bool m_bWritable = false; // written back when closed
};

// Reads the rest of the line: the bytes up to (not including) the next CR or LF, or to the end;
// the line end stays unread. A byte 0xFF (the end mark of fgetc) is dropped. At the end the
// position advances by one, as a read there does. A new memory-manager text and its length.
char* KZFILE_ReadString(_KZFILE* file, int* pLength);
// Reads up to and including the next LF (CR LF included), or to the end; 0xFF bytes are
// dropped; "" at the end. A new memory-manager text and its length.
char* KZFILE_ReadLine(_KZFILE* file, int* pLength);
