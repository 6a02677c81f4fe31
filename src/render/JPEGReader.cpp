// JPEG decoding from memory with libjpeg (the release-6b interface). The source manager reads
// the caller's bytes in place; running out of them is an error, not a refill. Errors of the
// library come back to ReadJPEGFile through a long jump and give null: a corrupt or truncated
// file never ends the program and is never read past its end.
//
// NOTE: nothing with a destructor lives in ReadJPEGFile's frame (it long-jumps).
#include "render/ImageCodec.h"

#include "core/MemoryManager.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct SErrorManager {
    jpeg_error_mgr pub;
    jmp_buf back;
};

void ErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<SErrorManager*>(cinfo->err)->back, 1); }
// Warnings about damaged data are not worth a line each: the image decodes or gives null.
void EmitMessage(j_common_ptr, int) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// All the data were handed over at the start: asking for more means the file ends early.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0)
        return;
    const size_t skip = (size_t)count < src->bytes_in_buffer ? (size_t)count : src->bytes_in_buffer;
    src->next_input_byte += skip;
    src->bytes_in_buffer -= skip;
}

} // namespace

// Installs a source manager that reads length bytes at data.
void jpeg_memory_src(j_decompress_ptr cinfo, const uint8_t* data, size_t length)
{
    if (!cinfo->src)
        cinfo->src = (jpeg_source_mgr*)(*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT,
                                                                   sizeof(jpeg_source_mgr));
    jpeg_source_mgr* src = cinfo->src;
    src->init_source = InitSource;
    src->fill_input_buffer = FillInputBuffer;
    src->skip_input_data = SkipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = TermSource;
    src->next_input_byte = data;
    src->bytes_in_buffer = length;
}

uint8_t* ReadJPEGFile(const uint8_t* data, size_t length, int* width, int* height, bool)
{
    jpeg_decompress_struct cinfo;
    SErrorManager err;
    // Volatile: changed after the setjmp and read again after the long jump.
    uint8_t* volatile line = nullptr;
    uint8_t* volatile result = nullptr;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        KZ_FREE(line);
        KZ_FREE(result);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_memory_src(&cinfo, data, data ? length : 0);
    int header;
    do
        header = jpeg_read_header(&cinfo, FALSE);
    while (header == JPEG_HEADER_TABLES_ONLY);
    // The size is checked before the decompressor sets up its buffers for it.
    if (header != JPEG_HEADER_OK || !Image_CheckSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_start_decompress(&cinfo);
    const int w = (int)cinfo.output_width;
    const int h = (int)cinfo.output_height;
    const int components = cinfo.output_components;
    line = (uint8_t*)KZ_ALLOC((size_t)w * (size_t)components, false);
    result = (uint8_t*)KZ_ALLOC((size_t)w * (size_t)h * 4, true);
    if (!line || !result)
        ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* out = result + (size_t)cinfo.output_scanline * (size_t)w * 4;
        JSAMPROW row = line;
        jpeg_read_scanlines(&cinfo, &row, 1);
        for (int x = 0; x < w; ++x, out += 4) {
            const uint8_t* in = line + (size_t)x * components;
            switch (components) {
            case 1:
                out[0] = out[1] = out[2] = in[0];
                out[3] = 255;
                break;
            case 3:
                memcpy(out, in, 3);
                out[3] = 255;
                break;
            case 4:
                memcpy(out, in, 4);
                break;
            default:
                break;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    KZ_FREE(line);
    *width = w;
    *height = h;
    return result;
}
