// The FreeType side of the fonts, for code that does not include FreeType: the process's
// library, faces, and the kerning pairs of a face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FT_FaceRec_;

// Makes the process's FreeType library unless it exists; prints
// "Error while initialising FreeType %d\n" when FreeType refuses.
void FreeType_Init();
// Frees the library (after every face); the next FreeType_Init makes a new one.
void FreeType_Done();
// True while the library exists.
bool FreeType_Ready();
// Releases a face; null is accepted.
void FreeType_DoneFace(FT_FaceRec_* face);

// The index of the first face of a font file whose style bits (italic 1, bold 2) equal style;
// -1 when none matches or a face cannot be opened.
int FindFaceIndex(const uint8_t* data, int length, int style);

// A character of a face's character map with its glyph index, in the map's order.
struct SFaceChar {
    uint32_t code;
    uint32_t glyph;
};
// A kerning pair found for a character: the earlier character and the amount in pixels.
struct SFacePair {
    uint16_t other;
    int16_t amount;
};
// Kerning pairs per character of chars (same order): for each character m, every character t
// before it in chars with a non-zero kerning between t (left) and m (right), in the order of t,
// at most maxPairs. Candidates come from the face's kerning table when it can be read, else
// every earlier character is asked.
std::vector<std::vector<SFacePair>> FreeType_KerningPairs(FT_FaceRec_* face, const std::vector<SFaceChar>& chars,
                                                         size_t maxPairs);
// The same by asking FreeType for every pair (the reference the table path must agree with).
std::vector<std::vector<SFacePair>> FreeType_KerningPairsAllPairs(FT_FaceRec_* face,
                                                                 const std::vector<SFaceChar>& chars,
                                                                 size_t maxPairs);
