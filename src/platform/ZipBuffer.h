// Zip archives held in memory: an archive opened over the bytes of a byte buffer.
#pragma once

#include <zip.h>

class IBuffer;

// Opens the archive held in the buffer's used bytes (libzip's flags, e.g. ZIP_CHECKCONS); an
// empty buffer gives an empty archive. Null on failure, with libzip's error code in *error
// (ZIP_ER_NOZIP for bytes that hold no archive). The buffer must outlive the archive and keep
// its bytes while the archive is open.
zip_t* zip_open_buff(IBuffer* buffer, int flags, int* error);
