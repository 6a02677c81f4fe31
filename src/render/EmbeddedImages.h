// Embedded images: the data file's named texture-page entries ("EMBI" chunk), which the
// particle system looks its shape images up in.
#pragma once

#include <cstdint>

struct KZTPageEntry;

// One embedded image: its name and its texture-page entry (either may be null), both in the
// loaded file.
struct SEmbeddedImage {
    const char* name;
    KZTPageEntry* entry;
};

// The images of the loaded file and their number.
extern SEmbeddedImage* g_EmbeddedImages;
extern int g_NumEmbeddedImages;

// The "EMBI" reader: version 1, a count, then per image the file offsets of its name and of its
// entry (0: none). False (after a message) for another version or offsets outside the file.
bool EmbeddedImages_Load(const uint8_t* body, int size, const uint8_t* base);
// Forgets the images (the file they live in is about to go).
void EmbeddedImages_Free();
// The first image whose name equals name (or, with substring, contains it); null for a null
// name or no match.
SEmbeddedImage* EmbeddedImage_Find(const char* name, bool substring);
