// Zip archives held in memory, read through libzip's buffer source over the buffer's bytes.
#include "platform/ZipBuffer.h"

#include "containers/Buffer.h"

// The source is created with a free flag of 0, so libzip never frees the buffer's bytes. A
// successful open hands the source to the archive; after a failed one it is still ours and must be
// freed here.
zip_t* zip_open_buff(IBuffer* buffer, int flags, int* error)
{
    if (error)
        *error = ZIP_ER_OK;
    zip_error_t failure;
    zip_error_init(&failure);
    const zip_uint64_t length = buffer && buffer->m_UsedSize > 0 ? (zip_uint64_t)buffer->m_UsedSize : 0;
    zip_source_t* source = zip_source_buffer_create(length ? buffer->m_pData : nullptr, length, 0, &failure);
    zip_t* archive = source ? zip_open_from_source(source, flags, &failure) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        if (error)
            *error = zip_error_code_zip(&failure);
    }
    zip_error_fini(&failure);
    return archive;
}
