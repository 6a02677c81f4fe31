// The font table: every font of the running game by id, the data file's fonts (the "FONT" chunk
// with its code-page table) and the fonts scripts add from font files or sprites. Ids are never
// handed out again: a new font takes a new slot at the end and a deleted slot stays empty
// unless a replace fills it.
#pragma once

#include <cstdint>

class CFontWZ;

// The code-page table at the end of the "FONT" chunk (256 character codes); null before one
// was read.
extern const uint8_t* g_pFontCodePageTranslation;

// Makes the FreeType library (once) and empties the table (start of every data load).
void Font_Init();
// The "FONT" reader: checks every record, glyph and kerning list against the file, then makes
// a font per used slot. False, with a message naming the field, for a malformed chunk.
bool Font_Load(const uint8_t* body, int size, const uint8_t* base);
// Number of slots.
int Font_Number();
// True when the id is in range and its slot holds a font.
bool Font_Exists(int id);
// The slot's name; "<undefined>" when the font does not exist.
const char* Font_Name(int id);
// The first existing font of that name (exact); -1 when none.
int Font_Find(const char* name);
// The slot's font; null out of range or for an empty slot.
CFontWZ* Font_Data(int id);
// A new slot with a FreeType font read from a font file; its id.
int Font_Add(const char* fileName, int size, bool bold, bool italic, int first, int last);
// A new slot with a sprite font whose character i is the code-page table's entry first + i
// (first + i itself without a table or beyond it); its id.
int Font_AddSprite(int sprite, int first, bool proportional, int separation);
// A new slot with a sprite font over the characters of a UTF-8 text; its id.
int Font_AddSpriteExt(int sprite, const char* characters, bool proportional, int separation);
// Replaces the font of an id inside the table (an empty slot included) with a FreeType font;
// 0 for an id outside the table, else 1.
int Font_Replace(int id, const char* fileName, int size, bool bold, bool italic, int first, int last);
// The same with a sprite font whose character i is first + i (modulo 65536).
int Font_ReplaceSprite(int id, int sprite, int first, bool proportional, int separation);
// The same with a sprite font over the characters of a UTF-8 text.
int Font_ReplaceSpriteExt(int id, int sprite, const char* characters, bool proportional, int separation);
// Deletes a font; its slot stays empty. 0 when the font does not exist, else 1.
int Font_Delete(int id);
// Makes, and frees, the fonts' own textures (graphics start and end).
void Font_InitTextures();
void Font_FreeTextures();
// Shutdown: frees the textures, empties the table and frees the FreeType library.
void FINALIZE_Font_Main();
