// Backgrounds: the background table.
// TODO: placeholder until backgrounds exist: empty backgrounds made by Background_AddEmpty only.

#include "assets/Background.h"

#include "core/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace {

CBackground** s_backgrounds = nullptr;
char** s_names = nullptr; // one owned copy per slot
int s_count = 0;

} // namespace

bool Background_Exists(int index) { return Background_Data(index) != nullptr; }

CBackground* Background_Data(int index) { return index >= 0 && index < s_count ? s_backgrounds[index] : nullptr; }

int Background_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < s_count; ++i)
        if (s_backgrounds[i] && s_names[i] && strcmp(s_names[i], name) == 0)
            return i;
    return -1;
}

int Background_AddEmpty()
{
    size_t n = (size_t)(s_count + 1);
    if (!MemoryManager::SetLength((void**)&s_backgrounds, sizeof(CBackground*) * n, __FILE__, __LINE__)
        || !MemoryManager::SetLength((void**)&s_names, sizeof(char*) * n, __FILE__, __LINE__))
        return -1;
    char name[256];
    snprintf(name, sizeof name, "__newbackground%d", s_count);
    s_names[s_count] = KZStrDup(name);
    s_backgrounds[s_count] = new CBackground();
    return s_count++;
}

void Background_Init()
{
    for (int i = 0; i < s_count; ++i) {
        delete s_backgrounds[i];
        MemoryManager::Free(s_names[i]);
    }
    MemoryManager::Free(s_backgrounds);
    MemoryManager::Free(s_names);
    s_backgrounds = nullptr;
    s_names = nullptr;
    s_count = 0;
}

bool Background_Load(const uint8_t*, int, const uint8_t*) { return true; }

void Background_InitTextures() {}

void FINALIZE_Background() { Background_Init(); }
