// The achievement post cache and the online achievement flag, as the platform-service module's
// life cycle drives them.
// TODO(achievements): placeholder until the achievements and the score post cache exist: no
// cache file is read or written and the online system is never available.
#pragma once

class Mutex;

// Guards the achievement post state; created by InitZumoFunctions.
extern Mutex* g_pComsMutex;

// Loads the cache file (start-up).
void UpdateCache();
// Advances the post queue by one step.
void UpdateAchievementCache();
// Writes the cache file (shutdown).
void FlushAchievementCache();
// Whether this platform has an online achievement system: no.
bool AreOnlineAchievementsAvailable();
// Records whether the online achievement system is present.
void Set_AchievementSystem(bool available);
