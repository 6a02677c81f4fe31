// High scores: the table, its file "hiscore.dat" and the score text coders. The file is
// {"HISC", total length, 10 x {name length n, n bytes, 0xF0 pad to a multiple of 4, score}};
// a file that is shorter than its length field, or a field running past its end, is not read
// further.

#include "gameloop/HighScore.h"

#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "gameloop/Run.h"
#include "platform/LoadSave.h"

#include <cstring>
#include <string>

// Keeps a sorted ten-entry table in memory and carries it to and from the save area.
// INITIALIZE_Score fills in the defaults first, HighScore_InitLoad then overwrites as many entries
// as the file yields, and HighScore_Add raises the changed flag that lets HighScore_Save write.
// The place functions share one range check and go through the same array. EncodeScore and
// DecodeScore stand apart from the table and work only on their arguments and Game_Id.
SHighScore g_hiScores[HIGHSCORE_COUNT];
bool g_HighScore_Changed = false;
const char* g_pHiScoreFilename = "hiscore.dat";
RefString* HighScore_Fontname = nullptr;
RefString* HighScore_Caption = nullptr;
RefString* HighScore_Nobody = nullptr;
RefString* HighScore_Esc = nullptr;
int HighScore_Background = -1;
bool HighScore_Border = true;
int HighScore_BackColor = 0;
int HighScore_Color1 = 0;
int HighScore_Color2 = 0;
int HighScore_Fontsize = 0;

namespace {

constexpr uint32_t MAX_NAME = 256;
constexpr uint8_t PAD = 0xF0;
constexpr int SCRAMBLED = 1024;   // block positions the encoder scrambles
constexpr int UNSCRAMBLED = 256;  // block positions the decoder restores

bool ValidPlace(int place) { return place >= 1 && place <= HIGHSCORE_COUNT; }

// The entry owns its name, so the old copy is freed before the new one is made; name must
// therefore not point into the entry's own old text.
void SetName(SHighScore& e, const char* name)
{
    MemoryManager::Free(e.name);
    e.name = name ? KZStrDup(name) : nullptr;
}

const char* DefaultName() { return HighScore_Nobody && HighScore_Nobody->m_thing ? HighScore_Nobody->m_thing : "<nobody>"; }

// The sum is cut to its low byte. With Game_Id 0, position 0 gives 101 and position 10 gives 271,
// which becomes 15. Because Game_Id takes part, both coders must run under the same id.
uint8_t ScrambleAmount(int pos) { return (uint8_t)((uint32_t)Game_Id * 31u + (uint32_t)pos * 17u + 101u); }

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += (char)(uint8_t)(v >> (8 * i));
}

} // namespace

void HighScore_SetText(RefString*& holder, const char* text)
{
    if (holder)
        holder->dec();
    holder = text ? new RefString(text) : nullptr;
}

int32_t HighScore_Value(int place) { return ValidPlace(place) ? g_hiScores[place - 1].score : 0; }

void HighScore_Name(const char** name, int place)
{
    if (name)
        *name = ValidPlace(place) ? g_hiScores[place - 1].name : nullptr;
}

void HighScore_Add(const char* name, int32_t score)
{
    // Stopping at the first strictly lower score puts a tie below its equals: adding 70 to 90, 70,
    // 70, 50 gives k = 3. A score no higher than the last entry's leaves the table and the flag
    // alone.
    int k = 0;
    while (k < HIGHSCORE_COUNT && g_hiScores[k].score >= score)
        ++k;
    if (k == HIGHSCORE_COUNT)
        return;
    // The last entry falls off the table, so its name is freed before the move overwrites the
    // pointer.
    MemoryManager::Free(g_hiScores[HIGHSCORE_COUNT - 1].name);
    memmove(&g_hiScores[k + 1], &g_hiScores[k], sizeof(SHighScore) * (size_t)(HIGHSCORE_COUNT - 1 - k));
    // After the move, entries k and k + 1 hold the same name pointer, so this one is overwritten
    // without being freed; SetName here would free the name that k + 1 now owns.
    g_hiScores[k].name = name ? KZStrDup(name) : nullptr;
    g_hiScores[k].score = score;
    g_HighScore_Changed = true;
}

void HighScore_Clear()
{
    for (SHighScore& e : g_hiScores) {
        SetName(e, DefaultName());
        e.score = 0;
    }
}

void HighScore_Show(int) {}

void GetAll(int place, const char** name, int32_t* score)
{
    HighScore_Name(name, place);
    if (score)
        *score = HighScore_Value(place);
}

void GetName(const char** name, int place) { HighScore_Name(name, place); }

int32_t GetScore(int place) { return HighScore_Value(place); }

void SetAll(int place, const char* name, int32_t score)
{
    if (!ValidPlace(place))
        return;
    SetName(g_hiScores[place - 1], name ? name : "");
    g_hiScores[place - 1].score = score;
}

void INITIALIZE_Score()
{
    HighScore_SetText(HighScore_Fontname, "Times New Roman");
    HighScore_SetText(HighScore_Caption, "Top Ten Players");
    HighScore_SetText(HighScore_Nobody, "<nobody>");
    HighScore_SetText(HighScore_Esc, "press <Escape> to close");
    // Comes after the texts because DefaultName takes the entries' name from HighScore_Nobody.
    HighScore_Clear();
}

void HighScore_InitLoad()
{
    g_HighScore_Changed = false;
    int length = 0;
    char* data = LoadSave::SaveFileExists(g_pHiScoreFilename) ? LoadSave::ReadSaveFile(g_pHiScoreFilename, &length)
                                                               : nullptr;
    const uint8_t* p = (const uint8_t*)data;
    // The length test comes first so that the tag and length field can be read. The unsigned
    // comparison turns a negative length field into a huge one, which is refused.
    if (!p || length < 8 || memcmp(p, "HISC", 4) != 0 || (uint32_t)WAD_Int(p + 4) > (uint32_t)length) {
        MemoryManager::Free(data);
        return;
    }
    uint32_t pos = 8, end = (uint32_t)length;
    for (SHighScore& e : g_hiScores) {
        if (pos + 4 > end)
            break;
        uint32_t n = (uint32_t)WAD_Int(p + pos);
        // This limit also keeps the sums below from wrapping round, since n is at most 256 once
        // past it.
        if (n > MAX_NAME)
            break;
        // A name of 5 bytes takes 8 with its padding, so the score lies 12 bytes after pos and the
        // whole entry is 16 bytes long.
        uint32_t padded = (n + 3) & ~3u;
        // Stopping here leaves this entry and the later ones as they were before the load,
        // normally the defaults.
        if (pos + 4 + padded + 4 > end)
            break;
        // The name has no terminator in the file, so it is copied by length before SetName takes
        // it as a C string.
        std::string name((const char*)p + pos + 4, n);
        SetName(e, n ? name.c_str() : nullptr);
        e.score = WAD_Int(p + pos + 4 + padded);
        pos += 8 + padded;
    }
    MemoryManager::Free(data);
}

void HighScore_Save()
{
    if (!g_HighScore_Changed)
        return;
    // Cleared before the write, whose result is not looked at, so a failed write is not tried
    // again until another score is added.
    g_HighScore_Changed = false;
    std::string out("HISC");
    // Holds the place of the total length, which is filled in once all entries are written.
    Put32(out, 0);
    for (const SHighScore& e : g_hiScores) {
        uint32_t n = e.name ? (uint32_t)strnlen(e.name, MAX_NAME + 1) : 0;
        // NOTE: the reader stops at a longer name and keeps none of the entries after it, so a
        // name is cut to the longest it takes, before a UTF-8 character, not inside one.
        if (n > MAX_NAME) {
            n = MAX_NAME;
            // If a two-byte character occupies bytes 255 and 256, byte 256 is a continuation byte,
            // so n drops to 255 and the whole character is left out.
            while (n > 0 && ((uint8_t)e.name[n] & 0xC0) == 0x80)
                --n;
        }
        Put32(out, n);
        if (n) {
            out.append(e.name, n);
            out.append((size_t)(((n + 3) & ~3u) - n), (char)PAD);
        }
        // An entry with a null name is stored with score 0, while an empty name keeps its score.
        // Both have length 0 in the file and come back with a null name.
        Put32(out, e.name ? (uint32_t)e.score : 0);
    }
    uint32_t total = (uint32_t)out.size();
    for (int i = 0; i < 4; ++i)
        out[4 + i] = (char)(uint8_t)(total >> (8 * i));
    LoadSave::WriteFile(g_pHiScoreFilename, out.data(), (int)out.size());
}

void FINALIZE_Score()
{
    // Must precede the loop below, since saving reads the names that it frees.
    HighScore_Save();
    for (SHighScore& e : g_hiScores)
        SetName(e, nullptr);
    HighScore_SetText(HighScore_Fontname, nullptr);
    HighScore_SetText(HighScore_Caption, nullptr);
    HighScore_SetText(HighScore_Nobody, nullptr);
    HighScore_SetText(HighScore_Esc, nullptr);
}

void EncodeScore(char** text, const char* name, int32_t score)
{
    if (!text)
        return;
    size_t n = name ? strlen(name) : 0;
    // The score takes bytes 0 to 3, low byte first, bytes 4 to 15 stay zero before scrambling, and
    // the name starts at byte 16 without a terminator.
    std::string block(16 + n, '\0');
    for (int i = 0; i < 4; ++i)
        block[i] = (char)(uint8_t)((uint32_t)score >> (8 * i));
    if (n)
        memcpy(&block[16], name, n);
    for (size_t i = 0; i < block.size() && i < (size_t)SCRAMBLED; ++i)
        block[i] = (char)(uint8_t)((uint8_t)block[i] + ScrambleAmount((int)i));
    // Two letters per byte plus the terminator. The caller owns the result, and whatever *text
    // held before is neither read nor freed.
    char* out = (char*)MemoryManager::Alloc(2 * block.size() + 1, __FILE__, __LINE__, false);
    if (!out) {
        *text = nullptr;
        return;
    }
    for (size_t i = 0; i < block.size(); ++i) {
        uint8_t b = (uint8_t)block[i];
        // Each half byte becomes a letter from A to P: 0x4B gives "EL".
        out[2 * i] = (char)('A' + (b >> 4));
        out[2 * i + 1] = (char)('A' + (b & 15));
    }
    out[2 * block.size()] = 0;
    *text = out;
}

void DecodeScore(const char* text, char** name, int32_t* score)
{
    // An odd last letter is dropped.
    size_t pairs = text ? strlen(text) / 2 : 0;
    std::string block(pairs, '\0');
    for (size_t i = 0; i < pairs; ++i) {
        // The mask keeps each half within 0 to 15, so a letter outside A to P wraps instead of
        // being refused: Q reads as A.
        uint8_t b = (uint8_t)(((text[2 * i] - 'A') & 15) << 4 | ((text[2 * i + 1] - 'A') & 15));
        if (i < (size_t)UNSCRAMBLED)
            b = (uint8_t)(b - ScrambleAmount((int)i));
        block[i] = (char)b;
    }
    if (score) {
        uint32_t v = 0;
        // With fewer than four bytes the missing high ones count as zero, so null or empty text
        // gives score 0.
        for (size_t i = 0; i < 4 && i < pairs; ++i)
            v |= (uint32_t)(uint8_t)block[i] << (8 * i);
        *score = (int32_t)v;
    }
    if (name) {
        // Unlike EncodeScore, this frees the old value, so *name must be null or a MemoryManager
        // string on entry. The new name ends at the first zero byte after the 16-byte head, and
        // text too short to hold a name gives an empty string.
        MemoryManager::Free(*name);
        *name = KZStrDup(pairs > 16 ? block.c_str() + 16 : "");
    }
}
