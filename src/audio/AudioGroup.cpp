// Audio groups.
// TODO(audio groups): placeholders until group loading exists.

#include "audio/AudioGroup.h"

#include "core/MemoryManager.h"

CAudioGroupMan g_AudioGroups;

CAudioGroup::~CAudioGroup() { MemoryManager::Free(m_pName); }

void CAudioGroup::SetName(const char* name)
{
    MemoryManager::Free(m_pName);
    m_pName = name ? KZStrDup(name) : nullptr;
}

void CAudioGroup::IncLoadCount() {}

void CAudioGroupMan::CreateGroups(int n)
{
    Finalise();
    for (int i = 0; i < n; ++i) {
        CAudioGroup* group = new CAudioGroup;
        group->m_index = i;
        m_groups.push_back(group);
    }
    m_numGroups = n;
}

CAudioGroup* CAudioGroupMan::GetGroup(int index)
{
    return index >= 0 && index < m_numGroups ? m_groups[(size_t)index] : nullptr;
}

const char* CAudioGroupMan::GetGroupName(int index)
{
    const CAudioGroup* group = GetGroup(index);
    return group ? group->m_pName : "<undefined>";
}

void CAudioGroupMan::InitSoundLists(const std::vector<cAudio_Sound*>&) {}
bool CAudioGroupMan::LoadGroup(int) { return false; }
bool CAudioGroupMan::UnloadGroup(int) { return false; }
bool CAudioGroupMan::IsGroupLoaded(int index) { return index == 0; }
double CAudioGroupMan::GetLoadProgress(int index) { return index == 0 ? 100.0 : 0.0; }
void CAudioGroupMan::Update() {}

void CAudioGroupMan::Finalise()
{
    for (CAudioGroup* group : m_groups)
        delete group;
    m_groups.clear();
    m_numGroups = 0;
}
