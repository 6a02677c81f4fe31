// Image files for the run-time image tests: pictures of 32-bit pixels (the word 0xAABBGGRR)
// written as PNG, JPEG or GIF files, and URL requests completed by hand.
#pragma once

#include "containers/DsTables.h"
#include "core/MemoryManager.h"
#include "platform/HttpRequest.h"
#include "render/ImageCodec.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <jpeglib.h>
#include <string>
#include <vector>

// Pixels lie row after row without padding, so in a picture 3 wide, pixel (1, 2) is element 2 * 3
// + 1 = 7. At checks no bounds.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// A picture whose pixel (x, y) is f(x, y).
template <typename F> Picture MakePicture(int w, int h, F f)
{
    Picture p{w, h, std::vector<uint32_t>((size_t)w * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels[(size_t)y * w + x] = f(x, y);
    return p;
}

// Replaces what the file held. The stream is a temporary, so the file is flushed and closed by the
// time this returns; a failed open or write is not reported.
inline void WriteBytes(const std::string& path, const void* data, size_t n)
{
    std::ofstream(path, std::ios::binary).write((const char*)data, (std::streamsize)n);
}

inline std::vector<uint8_t> EncodePNG(const Picture& p)
{
    size_t n = 0;
    // The block belongs to the caller and comes from MemoryManager, so it is copied into the
    // vector and given back there rather than with free.
    uint8_t* block = EncodePNG32((const uint8_t*)p.pixels.data(), p.width, p.height, &n);
    std::vector<uint8_t> out(block, block + n);
    MemoryManager::Free(block);
    return out;
}

inline void WritePNG(const std::string& path, const Picture& p)
{
    const std::vector<uint8_t> png = EncodePNG(p);
    WriteBytes(path, png.data(), png.size());
}

inline std::vector<uint8_t> EncodeJPEG(const Picture& p)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and may move it as it grows; out and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = (JDIMENSION)p.width;
    c.image_height = (JDIMENSION)p.height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // Has to follow jpeg_set_defaults, which would overwrite these factors.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1; // no chroma subsampling
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)p.width * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            for (int k = 0; k < 3; ++k)
                row[(size_t)x * 3 + k] = (uint8_t)(p.At(x, y) >> (8 * k));
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    // Destroying the compressor leaves the memory destination's buffer to the caller; it came from
    // malloc.
    free(out);
    return bytes;
}

// A GIF of a picture of at most 256 opaque colours.
inline void WriteGIF(const std::string& path, const Picture& p)
{
    std::vector<uint32_t> colours;
    std::vector<GifByteType> indices;
    // Colours are numbered in order of first appearance, so pixels A, B, A give 0, 1, 0. The whole
    // word is compared, alpha included. A 257th colour would wrap its index to 0 and write past
    // the map.
    for (uint32_t c : p.pixels) {
        size_t i = 0;
        while (i < colours.size() && colours[i] != c)
            ++i;
        if (i == colours.size())
            colours.push_back(c);
        indices.push_back((GifByteType)i);
    }
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (size_t i = 0; i < colours.size(); ++i)
        map->Colors[i] = GifColorType{(GifByteType)colours[i], (GifByteType)(colours[i] >> 8),
                                      (GifByteType)(colours[i] >> 16)};
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    // On failure this returns from WriteGIF only; the calling test runs on.
    ASSERT_NE(gif, nullptr);
    EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr);
    for (int y = 0; y < p.height; ++y)
        EGifPutLine(gif, &indices[(size_t)y * p.width], p.width);
    EGifCloseFile(gif, &error);
    // The GIF file keeps its own copy of the map, so this one is freed separately.
    GifFreeMapObject(map);
}

// Completes the request of url as the HTTP client does, with a status and a body, takes it off
// the list and returns the image-loaded event's map; the request is cleaned up.
inline int CompleteRequest(const char* url, int status, const std::string& body)
{
    for (HTTP_REQ_CONTEXT* p = g_pHttpHead; p; p = p->m_pNext)
        if (strcmp(p->m_pURL, url) == 0)
            httpResult((const uint8_t*)body.data(), status, "", p->m_ID, (int)body.size(), nullptr);
    HTTP_REQ_CONTEXT* r = nullptr;
    {
        DS_AutoMutex lock;
        // Walking the links rather than the nodes lets the head and a later request be unlinked by
        // the same assignment.
        for (HTTP_REQ_CONTEXT** p = &g_pHttpHead; *p; p = &(*p)->m_pNext)
            if (strcmp((*p)->m_pURL, url) == 0) {
                r = *p;
                *p = r->m_pNext;
                break;
            }
    }
    EXPECT_NE(r, nullptr) << url;
    if (!r)
        return -1;
    EXPECT_EQ(r->m_State, HTTP_STATE_COMPLETE);
    // Stays -1 if the callback stores no map.
    int map = -1;
    EXPECT_EQ(r->m_pResultCallback(r, r->m_pUserData, &map), 60);
    r->m_pCleanupCallback(r);
    delete r;
    return map;
}
