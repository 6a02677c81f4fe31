// Audio groups. A group file is the data file's container with one "AUDO" chunk first; its
// table's offsets count from the start of the group file and every one is checked against the
// file before the group's sounds are pointed into it. The loader thread only prepares sounds and
// writes the progress under its lock; every state change happens on the game thread.

#include "audio/AudioGroup.h"

#include "audio/Audio.h"
#include "audio/AudioData.h"
#include "audio/Sound.h"
#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/AsyncMapEvent.h"
#include "platform/LoadSave.h"

#include <cstdio>
#include <cstring>

// Moves each audio group round a cycle of states: LoadGroup takes it from unloaded to loading,
// Update to loaded, UnloadGroup to unloading and Update back to unloaded. CreateGroups and then
// InitSoundLists must run before a load, since a group without sounds is refused. From a load
// until the end of the unload the group owns its file image, which its sounds' data points into.
// Group 0 stays outside the cycle and counts as loaded.
CAudioGroupMan g_AudioGroups;

namespace {

// The async event kind of a finished group load (save and load).
constexpr int kAsyncSaveLoad = 72;

const char* StateName(eLoadState state)
{
    // Indexed by the state itself, so the order here must follow the values of eLoadState.
    static const char* const kNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};
    return kNames[state];
}

void SetState(CAudioGroup* group, eLoadState state)
{
    group->m_loadState = state;
    dbg_csol->Output("Audio group %d -> %s\n", group->m_index, StateName(state));
}

// The "AUDO" table of a group file of length bytes: every entry offset and length inside the
// file. False for any that is not.
bool ReadGroupEntries(const uint8_t* image, int length, std::vector<SAudioEntry>& entries)
{
    const uint64_t fileLength = (uint64_t)length;
    // Taken as unsigned and widened to 64 bits so that the sums below cannot wrap: a length of
    // 0xFFFFFFFF gives 4294967311 with the 16 added, not 15, and fails the test. Passing both
    // tests also proves the count at byte 16 readable.
    const uint64_t chunkLength = (uint32_t)WAD_Int(image + 12);
    if (16 + chunkLength > fileLength || chunkLength < 4)
        return false;
    const int32_t count = WAD_Int(image + 16);
    // The chunk must hold the count and its table: a count of 3 needs 4 + 12 = 16 bytes, with the
    // offsets at bytes 20, 24 and 28 of the file.
    if (count < 0 || 4 + 4 * (uint64_t)count > chunkLength)
        return false;
    entries.assign((size_t)count, SAudioEntry{});
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t offset = (uint32_t)WAD_Int(image + 20 + 4 * (size_t)i);
        if (offset == 0)
            continue;
        // The length word has to lie inside the file before it can be read; the bytes after it are
        // checked once their number is known.
        if (offset + 4 > fileLength)
            return false;
        const int32_t bytes = WAD_Int(image + offset);
        if (bytes < 0 || offset + 4 + (uint64_t)bytes > fileLength)
            return false;
        entries[(size_t)i] = {image + offset + 4, bytes};
    }
    return true;
}

// Runs on the loader thread with the group that AsyncDecode passed as the argument. Only the index
// is read from it here; the work is done by Audio_PrepareGroup, which LoadGroup calls directly
// when no thread starts.
void* LoadThreadFunc(void* thread)
{
    const CAudioGroup* group = static_cast<const CAudioGroup*>(static_cast<CThread*>(thread)->m_pArgument);
    Audio_PrepareGroup(group->m_index);
    return nullptr;
}

// The group's sounds lose their data and buffers (the file image is about to go).
void ReleaseSounds(CAudioGroup* group)
{
    for (cAudio_Sound* sound : group->m_sounds) {
        // InitSoundLists fills the list with nulls before it places the sounds, so a slot may be
        // empty.
        if (!sound)
            continue;
        sound->FreeALBuffer();
        sound->m_pData = nullptr;
        sound->m_dataLength = 0;
        sound->m_pCompressedData = nullptr;
        sound->m_compressedLength = 0;
    }
}

} // namespace

CAudioGroup::~CAudioGroup()
{
    // The thread works on this group, so it must have ended before the loader, the image and the
    // name are freed.
    WaitForLoader();
    delete m_pLoader;
    MemoryManager::Free(m_pFileImage);
    MemoryManager::Free(m_pName);
}

void CAudioGroup::SetName(const char* name)
{
    MemoryManager::Free(m_pName);
    m_pName = name ? KZStrDup(name) : nullptr;
}

bool CAudioGroup::AsyncDecode()
{
    // The thread object is made at the first load and kept for later ones; the destructor deletes
    // it.
    if (!m_pLoader)
        m_pLoader = new CThread;
    return m_pLoader->Start(LoadThreadFunc, this, 0);
}

// Counts one prepared sound and publishes the percentage, rounded down: with 3 sounds it goes 33,
// 66, 100. The early return also keeps a group with no sounds from dividing by zero.
void CAudioGroup::IncLoadCount()
{
    ++m_soundsLoaded;
    if (!m_pLoader || m_soundCount <= 0)
        return;
    m_pLoader->m_pLock->Lock();
    m_progress = m_soundsLoaded * 100 / m_soundCount;
    m_pLoader->m_pLock->Unlock();
}

int CAudioGroup::GetLoadProgress()
{
    if (m_loadState == eLoadState_Loaded)
        return 100;
    if (m_loadState != eLoadState_Loading || !m_pLoader)
        return 0;
    // Pairs with the lock in IncLoadCount, which may be writing the value on the loader thread at
    // this moment.
    m_pLoader->m_pLock->Lock();
    const int progress = m_progress;
    m_pLoader->m_pLock->Unlock();
    return progress;
}

void CAudioGroup::WaitForLoader()
{
    if (m_pLoader)
        m_pLoader->WaitForExit();
}

void CAudioGroupMan::CreateGroups(int n)
{
    Finalise();
    for (int i = 0; i < n; ++i) {
        CAudioGroup* group = new CAudioGroup;
        // The index equals the group's place in m_groups; GetGroup relies on this.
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

// Works in two passes over the sounds, first counting per group and then filling lists of exactly
// that size. Sounds of groups 0, 1, 1 give counts 1 and 2, and group 1's list keeps its two in the
// order of the table. Null sounds and sounds whose group is outside the table are passed over.
void CAudioGroupMan::InitSoundLists(const std::vector<cAudio_Sound*>& sounds)
{
    if (m_numGroups == 0)
        return;
    for (CAudioGroup* group : m_groups) {
        group->m_soundCount = 0;
        group->m_soundsAdded = 0;
    }
    for (const cAudio_Sound* sound : sounds)
        if (CAudioGroup* group = sound ? GetGroup(sound->m_group) : nullptr)
            ++group->m_soundCount;
    for (CAudioGroup* group : m_groups)
        group->m_sounds.assign((size_t)group->m_soundCount, nullptr);
    for (cAudio_Sound* sound : sounds) {
        CAudioGroup* group = sound ? GetGroup(sound->m_group) : nullptr;
        if (group && group->m_soundsAdded < group->m_soundCount)
            group->m_sounds[(size_t)group->m_soundsAdded++] = sound;
    }
}

bool CAudioGroupMan::LoadGroup(int index)
{
    // Group 0 lives in the data file, so it has no file to load and is refused like an unknown
    // index.
    CAudioGroup* group = index >= 1 ? GetGroup(index) : nullptr;
    if (!group || group->m_soundCount == 0 || group->m_loadState != eLoadState_Unloaded)
        return false;
    char name[64];
    snprintf(name, sizeof(name), "audiogroup%d.dat", index);
    int length = 0;
    uint8_t* image = reinterpret_cast<uint8_t*>(LoadSave::ReadBundleFile(name, &length));
    if (!image) {
        dbg_csol->Output("Failed to load %s\n", name);
        return false;
    }
    std::vector<SAudioEntry> entries;
    // The length test comes first because the others read up to byte 16: the tag at 8 and the
    // chunk length at 12.
    if (length < 16 || memcmp(image + 8, "AUDO", 4) != 0 || WAD_Int(image + 12) == 0 ||
        !ReadGroupEntries(image, length, entries)) {
        dbg_csol->Output("Format error loading %s\n", name);
        MemoryManager::Free(image);
        return false;
    }
    // From here the group owns the image; until now each failure had to free it or had none to
    // free.
    group->m_pFileImage = image;
    SetState(group, eLoadState_Loading);
    group->m_soundsLoaded = 0;
    group->m_progress = 0;
    // The sounds must be pointed at their bytes before the loader starts preparing them. The
    // counters are reset earlier still, as the loader advances them.
    Audio_BindEntries(entries, index);
    if (!group->AsyncDecode()) {
        // Without a loader the sounds are prepared here; the next step reports the load.
        Audio_PrepareGroup(index);
    }
    return true;
}

// Only starts the unload by stopping the group's sounds. The data stays in place until Update
// finds them all stopped, because a voice may still be reading it.
bool CAudioGroupMan::UnloadGroup(int index)
{
    CAudioGroup* group = index >= 1 ? GetGroup(index) : nullptr;
    if (!group || group->m_loadState != eLoadState_Loaded)
        return false;
    SetState(group, eLoadState_Unloading);
    Audio_StopAllGroup(index);
    return true;
}

bool CAudioGroupMan::IsGroupLoaded(int index)
{
    if (index == 0)
        return true;
    const CAudioGroup* group = GetGroup(index);
    return group && group->m_loadState == eLoadState_Loaded;
}

double CAudioGroupMan::GetLoadProgress(int index)
{
    if (index == 0)
        return 100.0;
    CAudioGroup* group = GetGroup(index);
    return group ? (double)group->GetLoadProgress() : 0.0;
}

void CAudioGroupMan::Update()
{
    for (int i = 1; i < m_numGroups; ++i) {
        CAudioGroup* group = m_groups[(size_t)i];
        if (group->m_loadState == eLoadState_Loading) {
            // A running loader is left for a later frame, so the game does not stall. Once the
            // flag is clear, WaitForExit makes sure the thread has ended before the group counts
            // as loaded.
            if (group->m_pLoader && group->m_pLoader->m_bRunning.load())
                continue;
            if (group->m_pLoader)
                group->m_pLoader->WaitForExit();
            SetState(group, eLoadState_Loaded);
            // Each map entry is given as a key, a number and a text; "group_id" has only a number,
            // so its text is null.
            const char* const null = nullptr;
            const int map =
                CreateDsMap(2, "type", 0.0, "audiogroup_load", "group_id", (double)group->m_index, null);
            CreateAsynEventWithDSMap(map, kAsyncSaveLoad);
        } else if (group->m_loadState == eLoadState_Unloading && Audio_AllGroupSoundsStopped(i)) {
            // The sounds let go of their pointers before the image they point into is freed.
            ReleaseSounds(group);
            MemoryManager::Free(group->m_pFileImage);
            group->m_pFileImage = nullptr;
            SetState(group, eLoadState_Unloaded);
        }
    }
}

void CAudioGroupMan::Finalise()
{
    // Each destructor waits for its loader, so this can block while a load is under way.
    for (CAudioGroup* group : m_groups)
        delete group;
    m_groups.clear();
    m_numGroups = 0;
}
