// Shared utilities: the legacy '#' line-break rule for texts of old-format games, text width
// conversions, byte order, environment variables, the inert audio-CD interface and the
// string-array resize.
#include "core/Support.h"

#include "core/Arrays.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Utf8.h"

#include <bit>
#include <cstdlib>
#include <cstring>

int String_Replace_Hash(char* text)
{
    if (!text)
        return 0;
    if (g_isTolvar)
        return utf8_strlen(text);
    // Character by character, so that a byte of a longer character is never taken for '#'.
    int chars = 0;
    char* out = text;
    bool afterBackslash = false;
    for (int n; (n = utf8_char_bytes(text)) != 0; text += n) {
        if (*text == '#') {
            if (afterBackslash)
                out[-1] = '#';
            else {
                *out++ = '\r';
                ++chars;
            }
            afterBackslash = false;
            continue;
        }
        afterBackslash = *text == '\\';
        memmove(out, text, (size_t)n);
        out += n;
        ++chars;
    }
    *out = '\0';
    return chars;
}

uint16_t* ASCIIToUnicode(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text);
    uint16_t* wide = static_cast<uint16_t*>(KZ_ALLOC((n + 1) * sizeof(uint16_t), false));
    if (!wide)
        return nullptr;
    for (size_t i = 0; i < n; ++i)
        wide[i] = (uint16_t)(int16_t)(signed char)text[i];
    wide[n] = 0;
    return wide;
}

char* UnicodeToASCII(const uint16_t* text)
{
    if (!text)
        return nullptr;
    size_t n = 0;
    while (text[n])
        ++n;
    char* narrow = static_cast<char*>(KZ_ALLOC(n + 1, false));
    if (!narrow)
        return nullptr;
    for (size_t i = 0; i < n; ++i)
        narrow[i] = (char)(text[i] & 0xFF);
    narrow[n] = '\0';
    return narrow;
}

bool IsBigEndian()
{
    return std::endian::native == std::endian::big;
}

void StringToFont(const char*, CFontWZ*)
{
    ShowMessage("StringToFont() not implemented yet");
}

char* EnvironmentGetVariable(const char* name)
{
    if (!name)
        return nullptr;
    return KZStrDup(getenv(name));
}

template <>
void cARRAY_MEMORY<const char*>::setLength(int n)
{
    if (n < 0)
        return;
    if (n > 0) {
        void* grown = KZ_REALLOC(m_items, (size_t)n * sizeof(const char*));
        // When the block cannot grow the array keeps its old items and length.
        if (!grown)
            return;
        m_items = static_cast<const char**>(grown);
        m_length = n;
        return;
    }
    // NOTE: only blocks that IsAllocated accepts are freed: names that point into the loaded data
    // file must not be, and small bucket strings are left as they are.
    for (int i = 0; i < m_length; ++i) {
        void* item = const_cast<char*>(m_items[i]);
        if (MemoryManager::IsAllocated(item))
            MemoryManager::Free(item);
        m_items[i] = nullptr;
    }
    MemoryManager::Free(m_items);
    m_items = nullptr;
    m_length = 0;
}

void CD_Init() {}
bool CD_Present() { return true; }
int CD_NumberOfTracks() { return 0; }
bool CD_Playing() { return false; }
bool CD_Paused() { return false; }
int CD_Track() { return 0; }
int CD_Length() { return 0; }
int CD_TrackLength(int) { return 0; }
int CD_Position() { return 0; }
int CD_TrackPosition() { return 0; }
void CD_Play(int, int) {}
void CD_Stop() {}
void CD_Pause() {}
void CD_Resume() {}
void CD_SetPosition(int) {}
void CD_SetTrackPosition(int) {}
void CD_OpenDoor() {}
void CD_CloseDoor() {}
