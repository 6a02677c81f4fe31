// Audio groups: sets of sounds whose data lives in a file of its own ("audiogroup%d.dat" beside
// the data file), loaded on a loader thread and unloaded by scripts. Group 0 is the data file's
// own and always loaded. A load becomes visible at the first frame step after its loader ends,
// with an asynchronous event; an unload frees the group's buffers and file once none of its
// voices still plays.
#pragma once

#include "core/Mutex.h"

#include <cstdint>
#include <vector>

class cAudio_Sound;

enum eLoadState { eLoadState_Unloaded = 0, eLoadState_Loading = 1, eLoadState_Loaded = 2, eLoadState_Unloading = 3 };

class CAudioGroup {
public:
    CAudioGroup() = default;
    ~CAudioGroup();
    CAudioGroup(const CAudioGroup&) = delete;
    CAudioGroup& operator=(const CAudioGroup&) = delete;

    // Replaces the name with a copy.
    void SetName(const char* name);
    // Starts the loader thread (made at the first load, reused after); false when it cannot start.
    bool AsyncDecode();
    // One more of the group's sounds prepared (on the loader): the load's progress.
    void IncLoadCount();
    // Percent: 100 when loaded, the loader's progress while loading, else 0.
    int GetLoadProgress();
    // Waits for a running loader to end.
    void WaitForLoader();

    eLoadState m_loadState = eLoadState_Unloaded;
    int m_index = 0;
    int m_soundCount = 0;
    int m_soundsAdded = 0;
    int m_soundsLoaded = 0;
    // Written by the loader under the loader's lock.
    int m_progress = 0;
    // The group file's bytes while loading or loaded.
    uint8_t* m_pFileImage = nullptr;
    char* m_pName = nullptr;
    CThread* m_pLoader = nullptr;
    std::vector<cAudio_Sound*> m_sounds;
};

class CAudioGroupMan {
public:
    // Makes n groups 0 .. n - 1, unloaded and unnamed (the old ones destroyed).
    void CreateGroups(int n);
    // The group of an index; null outside the table.
    CAudioGroup* GetGroup(int index);
    // The group's name (null for none); "<undefined>" outside the table.
    const char* GetGroupName(int index);
    // Gives every group the list of its sounds.
    void InitSoundLists(const std::vector<cAudio_Sound*>& sounds);
    // Reads the group's file and starts its loader; false (with a message for a bad file) when
    // the group cannot load now.
    bool LoadGroup(int index);
    // Stops the voices of a loaded group and frees it once they have stopped.
    bool UnloadGroup(int index);
    // True for group 0, and for a group that has loaded.
    bool IsGroupLoaded(int index);
    // Percent loaded: 100 for group 0.
    double GetLoadProgress(int index);
    // Per frame: finished loads reported, unloaded groups freed.
    void Update();
    // Destroys every group (waiting for running loaders).
    void Finalise();

    int m_numGroups = 0;
    std::vector<CAudioGroup*> m_groups;
};

extern CAudioGroupMan g_AudioGroups;
