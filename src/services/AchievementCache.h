// The online achievement service as this runner sees it: a backend interface (this platform
// has no service, so the default backend does nothing and reports nothing), the backend
// operations the script functions call, and the achievement post cache, a queue of score and
// achievement posts kept in the save area and sent one at a time by a per-step sender.
//
// Cache file ("<player id>achievementcache.dat" in the save area): entries back to back in
// list order, each a little-endian int32 type, the identifier with its NUL, then a 4-byte
// little-endian value (an int32 score for type 1, a float's bits for types 2 and 3).
#pragma once

#include <atomic>
#include <cstdint>

class Mutex;

// Post kinds of the cache.
enum eCacheType : int32_t {
    eCacheType_Score = 1,
    eCacheType_Achievement = 2,
    eCacheType_AchievementIncrement = 3,
};

// Sender states.
enum eComsState : int {
    eComsState_Idle = 0,
    eComsState_Sending = 1,
    eComsState_Succeeded = 2,
    eComsState_Failed = 3,
    eComsState_BackingOff = 4,
};

// One queued post: the header, then the identifier's text and NUL in the same block.
struct SAchivementCache {
    SAchivementCache* next;
    SAchivementCache* prev;
    int32_t type;
    char* name; // points just past the header
    union {
        int32_t score;
        float value;
        uint32_t bits;
    };
};

// Posts kept: an entry is added while the count is at most this, so the list can hold one more.
constexpr int ACHIEVEMENT_CACHE_LIMIT = 2048;
// Steps the sender waits after a failed or discarded post.
constexpr int ACHIEVEMENT_BACKOFF_STEPS = 600;

extern SAchivementCache* g_pAchievementCache_First;
extern SAchivementCache* g_pAchievementCache_Last;
extern int g_CacheCount;
extern bool g_CacheDirty;
// Read position while the file is parsed.
extern int g_CacheFileIndex;
// Whether an online achievement system is present (set once at start-up).
extern bool g_OnlineSystemAvailable;
// The sender's state; the backend reports an outcome from any thread.
extern std::atomic<int> g_ComsState;
// The entry being sent, or null.
extern SAchivementCache* g_pComsAchievement;
// Back-off steps left.
extern int g_SleepCount;
// The service's signed-in flag.
extern bool g_GameCenterAuthenticated;
// Guards the sender's state and the list while sending; created by InitZumoFunctions.
extern Mutex* g_pComsMutex;

// ---- The backend ----

// What a real achievement service implements. Every operation of the base class does nothing:
// it is the backend of this platform. A backend that sends must report each post it is given
// through Threaded_UpdateComsState (2 sent, 3 failed), from any thread.
class CAchievementBackend {
public:
    virtual ~CAchievementBackend() = default;
    virtual void Login() {}
    virtual void Logout() {}
    virtual int LoginStatus() { return 0; }
    virtual bool Available() { return false; }
    // The player identifier that names the cache file; null: no player, no file.
    virtual const char* PlayerID() { return "player"; }
    // Sends a queued post; the outcome comes later through Threaded_UpdateComsState.
    virtual int PostHiScore(int type, const char* name, int32_t score) { return 0; }
    virtual int PostAchievement(int type, const char* name, float value) { return 0; }
    virtual void Show(int kind, const char* text, int value) {}
    virtual void ShowAchievements() {}
    virtual void ShowLeaderboards() {}
    virtual void ShowChallengeNotifications(int a, int b, int c) {}
    virtual void GetChallenges() {}
    virtual void SendChallenge(const char* to, const char* id, int kind, int value, const char* message) {}
    virtual void LoadLeaderboard(const char* id, int a, int b, int c) {}
    virtual void LoadFriends() {}
    virtual void LoadPic(const char* player) {}
    virtual void Event(const char* text) {}
    virtual void GetInfo(const char* id) {}
    virtual void LoadProgress() {}
    virtual void Reset() {}
    // The script posts, once validated and while the service is online.
    virtual void CacheAchievement(const char* name, float value) {}
    virtual void ScoreAchievement(const char* name, int32_t score) {}
    virtual void IncrementAchievement(const char* name, float value) {}
    virtual void OF_StartDashboard() {}
    virtual void OF_AddAchievement(const char* a, const char* b) {}
    virtual void OF_AddLeaderboard(const char* a, const char* b, int kind) {}
    virtual void OF_SendChallenge(const char* a, const char* b, const char* c) {}
    virtual void OF_SendInvite(const char* text) {}
    virtual void OF_SendSocial(const char* a, const char* b, const char* c) {}
    virtual void OF_SetURL(const char* url) {}
    virtual void OF_SendChallengeResult(int result, const char* text) {}
};

// Installs a backend (null: this platform's, which does nothing); the caller keeps ownership.
void SetAchievementBackend(CAchievementBackend* backend);

// The backend operations the script functions and the cache call.
void Achievement_Login();
// Clears g_GameCenterAuthenticated, then logs out of the service.
void Achievement_Logout();
int Achievement_LoginStatus();
bool AreOnlineAchievementsAvailable();
const char* Achievement_PlayerID();
int Achievement_PostHiScore(int type, const char* name, int32_t score);
int Achievement_PostAchievement(int type, const char* name, float value);
// A new memory-manager copy of the accepted challenge's text: empty on this platform.
char* Zumo_OF_AcceptChallenge();
// The backend itself, for the operations that only pass their arguments on.
CAchievementBackend& AchievementBackend();

// Records whether the online achievement system is present, and reads it.
void Set_AchievementSystem(bool available);
bool Get_AchievementSystem();

// ---- The cache ----

// Loads the file when the list is empty, then appends as AddAchievementCacheBlock does.
void CacheAchievement(int type, const char* name, const void* value4);
// Appends a post (dropped when the list is full) and writes the file.
void AddAchievementCacheBlock(int type, const char* name, const void* value4);
// Loads the file into an empty list (nothing without a player identifier or a file). Loading
// stops at a record that runs past the end of the data.
void UpdateCache();
// Writes the file: the whole list, or 0 bytes for an empty list.
void FlushAchievementCache();
// One step of the sender.
void UpdateAchievementCache();
// Unlinks and frees an entry, then writes the file.
void DeleteCachedAchievement(SAchivementCache* entry);
// List primitives; both keep the count and set the dirty flag.
void UnLinkCacheAchievement(SAchivementCache* entry);
void LinkCacheAchievementToEnd(SAchivementCache* entry);
// The backend's report of a send: 2 success, 3 failure. Safe from any thread.
void Threaded_UpdateComsState(int state);
// Frees every entry without writing and resets the sender (the end of a run).
void FreeAchievementCache();

// Byte helpers of the file format: append at *offset, or read at *offset within length bytes
// (false, nothing moved, when the field runs past the end).
void WriteInt32(uint8_t* data, int* offset, int32_t value);
void WriteString(uint8_t* data, int* offset, const char* text);
bool Cache_ReadInt32(const uint8_t* data, int length, int* offset, int32_t* value);
bool Cache_ReadString(const uint8_t* data, int length, int* offset, const char** text);
