// The achievement post cache.
// TODO(achievements): placeholder until the achievements and the score post cache exist.

#include "services/AchievementCache.h"

Mutex* g_pComsMutex = nullptr;

void UpdateCache() {}
void UpdateAchievementCache() {}
void FlushAchievementCache() {}
bool AreOnlineAchievementsAvailable() { return false; }
void Set_AchievementSystem(bool) {}
