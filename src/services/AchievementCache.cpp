// The achievement post cache and the backend behind it. Posts wait in a doubly linked list,
// mirrored in a save-area file after every change, and the sender hands the head post to the
// backend once per step, backing off after a failure and moving the failed post behind the
// others. The backend of this platform does nothing and is never available, so nothing is sent
// here unless another backend is installed.

#include "services/AchievementCache.h"

#include "core/MemoryManager.h"
#include "core/Mutex.h"
#include "platform/LoadSave.h"

#include <cstring>
#include <string>

SAchivementCache* g_pAchievementCache_First = nullptr;
SAchivementCache* g_pAchievementCache_Last = nullptr;
int g_CacheCount = 0;
bool g_CacheDirty = false;
int g_CacheFileIndex = 0;
bool g_OnlineSystemAvailable = false;
std::atomic<int> g_ComsState{eComsState_Idle};
SAchivementCache* g_pComsAchievement = nullptr;
int g_SleepCount = 0;
bool g_GameCenterAuthenticated = false;
Mutex* g_pComsMutex = nullptr;

namespace {

CAchievementBackend s_noBackend;
CAchievementBackend* s_backend = &s_noBackend;

// The bytes an entry takes in the file: type, identifier and NUL, value.
int EntryFileSize(const SAchivementCache* e) { return (int)strlen(e->name) + 9; }

// The cache file's save-area name, or "" without a player identifier.
std::string CacheFileName()
{
    const char* player = Achievement_PlayerID();
    return player ? std::string(player) + "achievementcache.dat" : std::string();
}

// A new unlinked entry holding a copy of the identifier and the 4 value bytes.
SAchivementCache* NewEntry(int type, const char* name, const void* value4)
{
    const size_t n = strlen(name);
    auto* e = (SAchivementCache*)MemoryManager::Alloc(sizeof(SAchivementCache) + n + 1, __FILE__, __LINE__, true);
    e->type = type;
    e->name = (char*)(e + 1);
    memcpy(e->name, name, n + 1);
    memcpy(&e->bits, value4, 4);
    return e;
}

// Appends without writing the file; false when the list is full.
bool Append(int type, const char* name, const void* value4)
{
    if (g_CacheCount > ACHIEVEMENT_CACHE_LIMIT)
        return false;
    LinkCacheAchievementToEnd(NewEntry(type, name, value4));
    return true;
}

// Holds g_pComsMutex when it exists.
class ComsLock {
public:
    ComsLock()
    {
        if (g_pComsMutex)
            g_pComsMutex->Lock();
    }
    ~ComsLock()
    {
        if (g_pComsMutex)
            g_pComsMutex->Unlock();
    }
    ComsLock(const ComsLock&) = delete;
    ComsLock& operator=(const ComsLock&) = delete;
};

// Hands the head post to the backend (state 0).
void SendHead()
{
    SAchivementCache* e = g_pAchievementCache_First;
    g_pComsAchievement = e;
    // The state is set first: a backend may report the outcome before its call returns.
    g_ComsState = eComsState_Sending;
    switch (e->type) {
    case eCacheType_Achievement:
    case eCacheType_AchievementIncrement:
        Achievement_PostAchievement(e->type, e->name, e->value);
        break;
    case eCacheType_Score:
        Achievement_PostHiScore(e->type, e->name, e->score);
        break;
    default:
        g_pComsAchievement = nullptr;
        DeleteCachedAchievement(e);
        g_SleepCount = ACHIEVEMENT_BACKOFF_STEPS;
        g_ComsState = eComsState_BackingOff;
        break;
    }
}

} // namespace

// ---- The backend ----

void SetAchievementBackend(CAchievementBackend* backend) { s_backend = backend ? backend : &s_noBackend; }

CAchievementBackend& AchievementBackend() { return *s_backend; }

void Achievement_Login() { s_backend->Login(); }

void Achievement_Logout()
{
    g_GameCenterAuthenticated = false;
    s_backend->Logout();
}

int Achievement_LoginStatus() { return s_backend->LoginStatus(); }

bool AreOnlineAchievementsAvailable() { return s_backend->Available(); }

const char* Achievement_PlayerID() { return s_backend->PlayerID(); }

int Achievement_PostHiScore(int type, const char* name, int32_t score)
{
    return s_backend->PostHiScore(type, name, score);
}

int Achievement_PostAchievement(int type, const char* name, float value)
{
    return s_backend->PostAchievement(type, name, value);
}

char* Zumo_OF_AcceptChallenge() { return KZStrDup(""); }

void Set_AchievementSystem(bool available) { g_OnlineSystemAvailable = available; }

bool Get_AchievementSystem() { return g_OnlineSystemAvailable; }

// ---- Byte helpers ----

void WriteInt32(uint8_t* data, int* offset, int32_t value)
{
    const uint32_t v = (uint32_t)value;
    for (int i = 0; i < 4; ++i)
        data[*offset + i] = (uint8_t)(v >> (8 * i));
    *offset += 4;
}

void WriteString(uint8_t* data, int* offset, const char* text)
{
    const size_t n = strlen(text) + 1;
    memcpy(data + *offset, text, n);
    *offset += (int)n;
}

bool Cache_ReadInt32(const uint8_t* data, int length, int* offset, int32_t* value)
{
    if (*offset < 0 || length - *offset < 4)
        return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= (uint32_t)data[*offset + i] << (8 * i);
    *value = (int32_t)v;
    *offset += 4;
    return true;
}

bool Cache_ReadString(const uint8_t* data, int length, int* offset, const char** text)
{
    if (*offset < 0 || *offset >= length)
        return false;
    const void* end = memchr(data + *offset, 0, (size_t)(length - *offset));
    if (!end)
        return false;
    *text = (const char*)data + *offset;
    *offset = (int)((const uint8_t*)end - data) + 1;
    return true;
}

// ---- The list ----

void UnLinkCacheAchievement(SAchivementCache* e)
{
    (e->prev ? e->prev->next : g_pAchievementCache_First) = e->next;
    (e->next ? e->next->prev : g_pAchievementCache_Last) = e->prev;
    e->next = e->prev = nullptr;
    --g_CacheCount;
    g_CacheDirty = true;
}

void LinkCacheAchievementToEnd(SAchivementCache* e)
{
    e->next = nullptr;
    e->prev = g_pAchievementCache_Last;
    (g_pAchievementCache_Last ? g_pAchievementCache_Last->next : g_pAchievementCache_First) = e;
    g_pAchievementCache_Last = e;
    ++g_CacheCount;
    g_CacheDirty = true;
}

void DeleteCachedAchievement(SAchivementCache* e)
{
    UnLinkCacheAchievement(e);
    MemoryManager::Free(e);
    FlushAchievementCache();
}

void FreeAchievementCache()
{
    ComsLock lock;
    while (SAchivementCache* e = g_pAchievementCache_First) {
        UnLinkCacheAchievement(e);
        MemoryManager::Free(e);
    }
    g_CacheDirty = false;
    g_pComsAchievement = nullptr;
    g_ComsState = eComsState_Idle;
    g_SleepCount = 0;
}

// ---- The file ----

void FlushAchievementCache()
{
    int size = 0;
    for (const SAchivementCache* e = g_pAchievementCache_First; e; e = e->next)
        size += EntryFileSize(e);
    const std::string name = CacheFileName();
    if (!name.empty()) {
        // An empty list writes an empty file, so posts already sent are not sent again next run.
        auto* data = (uint8_t*)MemoryManager::Alloc((size_t)size + 1, __FILE__, __LINE__, false);
        int at = 0;
        for (const SAchivementCache* e = g_pAchievementCache_First; e; e = e->next) {
            WriteInt32(data, &at, e->type);
            WriteString(data, &at, e->name);
            WriteInt32(data, &at, (int32_t)e->bits);
        }
        LoadSave::WriteFile(name.c_str(), (const char*)data, size);
        MemoryManager::Free(data);
    }
    g_CacheDirty = false;
}

void UpdateCache()
{
    if (g_pAchievementCache_First)
        return;
    const std::string name = CacheFileName();
    // No file yet is the usual case: an empty cache, nothing to report.
    if (name.empty() || !LoadSave::SaveFileExists(name.c_str()))
        return;
    int length = 0;
    auto* data = (uint8_t*)LoadSave::ReadSaveFile(name.c_str(), &length);
    if (!data)
        return;
    g_CacheFileIndex = 0;
    while (g_CacheFileIndex < length) {
        int32_t type, value;
        const char* id;
        if (!Cache_ReadInt32(data, length, &g_CacheFileIndex, &type) ||
            !Cache_ReadString(data, length, &g_CacheFileIndex, &id) ||
            !Cache_ReadInt32(data, length, &g_CacheFileIndex, &value))
            break;
        Append(type, id, &value);
    }
    MemoryManager::Free(data);
    // The list now holds what the file holds: nothing to write back.
    g_CacheDirty = false;
}

void AddAchievementCacheBlock(int type, const char* name, const void* value4)
{
    if (Append(type, name ? name : "", value4))
        FlushAchievementCache();
}

void CacheAchievement(int type, const char* name, const void* value4)
{
    if (!g_pAchievementCache_First)
        UpdateCache();
    AddAchievementCacheBlock(type, name, value4);
}

// ---- The sender ----

void Threaded_UpdateComsState(int state) { g_ComsState.store(state); }

void UpdateAchievementCache()
{
    if (!g_OnlineSystemAvailable || g_CacheCount == 0)
        return;
    ComsLock lock;
    switch (g_ComsState.load()) {
    case eComsState_Idle:
        SendHead();
        break;
    case eComsState_Sending:
        break;
    case eComsState_Succeeded:
        // The unlink counts the entry out.
        if (SAchivementCache* e = g_pComsAchievement) {
            g_pComsAchievement = nullptr;
            DeleteCachedAchievement(e);
        }
        g_ComsState = eComsState_Idle;
        break;
    case eComsState_Failed:
        g_SleepCount = ACHIEVEMENT_BACKOFF_STEPS;
        g_ComsState = eComsState_BackingOff;
        if (SAchivementCache* e = g_pComsAchievement) {
            UnLinkCacheAchievement(e);
            LinkCacheAchievementToEnd(e);
            FlushAchievementCache();
        }
        g_pComsAchievement = nullptr;
        break;
    case eComsState_BackingOff:
        if (g_SleepCount <= 0)
            g_ComsState = eComsState_Idle;
        else
            --g_SleepCount;
        break;
    default:
        // Only the backend writes other values; treat them as the end of a send.
        g_pComsAchievement = nullptr;
        g_ComsState = eComsState_Idle;
        break;
    }
}
