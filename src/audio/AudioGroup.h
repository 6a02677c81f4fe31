// Audio groups: sets of sounds whose data lives in a file of its own ("audiogroup%d.dat"),
// loaded and unloaded by scripts. Group 0 is the data file's own and always loaded.
// TODO(audio groups): placeholders until group loading exists: the groups are made and named
// from "AGRP", but none but group 0 ever loads (a load request gives false).
#pragma once

#include <vector>

class cAudio_Sound;

class CAudioGroup {
public:
    CAudioGroup() = default;
    ~CAudioGroup();
    CAudioGroup(const CAudioGroup&) = delete;
    CAudioGroup& operator=(const CAudioGroup&) = delete;

    // Replaces the name with a copy.
    void SetName(const char* name);
    // One more of the group's sounds prepared (the load's progress).
    void IncLoadCount();

    int m_index = 0;
    char* m_pName = nullptr;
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
    bool LoadGroup(int index);
    bool UnloadGroup(int index);
    // True for group 0, and for a group that has loaded.
    bool IsGroupLoaded(int index);
    // Percent loaded: 100 for group 0.
    double GetLoadProgress(int index);
    // Per frame: finished loads reported, unloaded groups freed.
    void Update();
    // Destroys every group.
    void Finalise();

    int m_numGroups = 0;
    std::vector<CAudioGroup*> m_groups;
};

extern CAudioGroupMan g_AudioGroups;
