// The texture-page chunks: "TPAG" (the texture-page entries, kept for the texture reader) and
// "TXTR" (the texture pages, each registered as a texture; every entry's page index then
// becomes the page's texture id).
#pragma once

#include <cstdint>

// Size of a texture-page entry: eleven 16-bit fields; the texture field is at byte 20.
constexpr uint32_t TPAGE_ENTRY_SIZE = 22;

// The "TPAG" body (a count and the entries' offsets) and its size; null before the chunk.
extern const uint8_t* g_pTexturePageChunk;
extern int g_TexturePageChunkSize;
// The texture ids of the "TXTR" pages, by page index, and their number.
extern int* g_KZTextures;
extern int g_KZTextureCount;

// The "TPAG" reader: checks the count and every entry, then keeps the body.
bool TexturePage_Load(const uint8_t* body, int size, const uint8_t* base);
// The "TXTR" reader. Each page's image is handed over with the bytes it may use: up to the
// end of the chunk, never past the end of the file.
bool Texture_Load(const uint8_t* body, int size, const uint8_t* base);
// Forgets both chunks, frees the pages' textures and forgets the embedded images and the
// page-entry handles (all of them point into the file).
void Texture_Free();
