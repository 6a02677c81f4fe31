// The sound records of the newer audio engine: reading them from the "SOND" chunk, binding them
// to their "AUDO" entries (per audio group), naming the groups from "AGRP", and preparing them
// for playing. Every offset of the three chunks is checked against the file before it is
// followed, so a corrupt chunk fails the load instead of reading outside the file.

#include "audio/AudioSound.h"

#include "audio/Audio.h"

#include "audio/AudioData.h"
#include "audio/AudioGroup.h"
#include "audio/OggAudio.h"
#include "audio/Sound.h"
#include "audio/WavImage.h"
#include "audio/mixer/AL.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/LoadSave.h"

#include <AL/alut.h>

#include <cstdio>
#include <cstring>

// A sound's id is its position here. names runs parallel to it, with the same length, and a null
// entry in items marks an empty record.
std::vector<cAudio_Sound*> items;
std::vector<cAudio_Sound*> mBufferSounds;
std::vector<cAudio_Sound*> mQueueSounds;
std::vector<cAudio_Sound*> mStreamSounds;
std::vector<char*> names;

namespace {

// Deleting null does nothing, so empty slots need no test. Clearing the list leaves no pointer to
// a deleted sound behind.
void FreeList(std::vector<cAudio_Sound*>& list)
{
    for (cAudio_Sound* sound : list)
        delete sound;
    list.clear();
}

} // namespace

// The sample bytes are not freed: m_pData and m_pCompressedData only point into the data of an
// AUDO entry.
cAudio_Sound::~cAudio_Sound()
{
    MemoryManager::Free(m_pFileName);
    MemoryManager::Free(m_pResolvedPath);
    FreeALBuffer();
}

// Resets the record to unbound: m_pData stays null until Audio_BindEntries sets it. The old file
// name is freed before the new one is copied, so file must not be the sound's own name.
void cAudio_Sound::LoadFromChunk(int32_t kind, const char* file, float volume, int32_t group, int32_t audioIndex)
{
    MemoryManager::Free(m_pFileName);
    m_pFileName = file ? KZStrDup(file) : nullptr;
    m_gain = volume;
    m_pitch = 1.0f;
    m_audioIndex = audioIndex;
    m_group = group;
    m_alBuffer = 0;
    m_length = -1.0f;
    m_sampleRate = 0;
    m_channels = 1;
    m_startPosition = 0.0f;
    m_pData = nullptr;
    m_dataLength = 0;
    // Kinds below 100 are older ones: any positive kind is streamed and compressed.
    m_bStreamed = kind < 100 ? kind > 0 : kind == 100;
    // Kind 100 is streamed and compressed, 101 neither, 102 compressed only. Kind 103 sets just
    // the flag below. Among the older kinds, 0 is neither and 1 is both.
    m_bCompressed = kind < 100 ? kind > 0 : kind == 100 || kind == 102;
    m_bDecompressAtLoad = kind == 103;
    m_bDestroyed = false;
}

// Needs the data bound first; a sound without data is left as it is. name serves only the WAV
// check, for a sound with no file name.
void cAudio_Sound::Prepare(int group, const char* name)
{
    if (g_fNoAudio || !m_pData)
        return;
    // Without audio groups each sound belongs to group 0, whatever group was passed. Otherwise
    // only sounds of the given group go on.
    if (g_AudioGroups.m_numGroups == 0)
        m_group = 0;
    else if (m_group != group)
        return;
    if (m_bStreamed) {
        // Dropping the stored path makes the next ResolveStreamPath look the file up again.
        MemoryManager::Free(m_pResolvedPath);
        m_pResolvedPath = nullptr;
    } else if (m_bDecompressAtLoad || m_bCompressed) {
        // Set before DecompressOgg, which is given nothing but the sound. A compressed sound that
        // is not decompressed at load gets no mixer buffer here.
        m_pCompressedData = m_pData;
        m_compressedLength = m_dataLength;
        if (m_bDecompressAtLoad)
            m_alBuffer = g_OggAudio.DecompressOgg(this);
    } else if (WAV_ImageFits(m_pData, m_dataLength, m_pFileName && *m_pFileName ? m_pFileName : name)) {
        const ALuint buffer = alutCreateBufferFromFileImage(m_pData, m_dataLength);
        // Both errors are read before either is tested, so neither stays pending for a later call.
        // The buffer is kept only when both are clear.
        const ALenum alutError = alutGetError();
        const ALenum alError = alGetError();
        if (alutError == ALUT_ERROR_NO_ERROR && alError == AL_NO_ERROR)
            m_alBuffer = buffer;
    }
}

bool cAudio_Sound::ResolveStreamPath(char* lookedUp, int capacity)
{
    // A path already found is used again without a new lookup, and lookedUp is then not written. A
    // sound that is not streamed and has no path gives false.
    if (!m_bStreamed || m_pResolvedPath)
        return m_pResolvedPath != nullptr;
    char path[1024] = "";
    const bool found = m_pFileName && LoadSave::_GetBundleFileName(path, (int)sizeof(path), m_pFileName) &&
                       LoadSave::BundleFileExists(m_pFileName);
    // Written on failure too, so that the caller can tell which path was tried; it is empty if the
    // lookup gave none, and cut to fit capacity.
    if (lookedUp && capacity > 0)
        snprintf(lookedUp, (size_t)capacity, "%s", path);
    // Only a success is stored, so a missing file is looked for again on the next call.
    if (found)
        m_pResolvedPath = KZStrDup(path);
    return found;
}

void cAudio_Sound::FreeALBuffer()
{
    // 0 and -1 both mean no buffer. The mixer will not delete a buffer still attached to a source,
    // so voices playing this sound must have been freed first.
    if (m_alBuffer != (unsigned)-1 && m_alBuffer != 0 && alIsBuffer(m_alBuffer)) {
        alDeleteBuffers(1, &m_alBuffer);
        // Marks the buffer as gone, so that a second call, such as the destructor's, does nothing.
        m_alBuffer = (unsigned)-1;
    }
}

void Audio_FreeSounds()
{
    FreeList(items);
    FreeList(mBufferSounds);
    FreeList(mQueueSounds);
    FreeList(mStreamSounds);
    for (char* name : names)
        MemoryManager::Free(name);
    names.clear();
}

bool Audio_Load(const uint8_t* body, int size, const uint8_t* base)
{
    init_csol->Output("Audio_Load()\n");
    // The old sounds go before the chunk is read, so a failed load leaves the lists empty instead
    // of keeping the former sounds.
    Audio_FreeSounds();
    std::vector<std::optional<SSoundRecord>> records;
    if (!SOND_ReadRecords(body, size, base, records))
        return false;
    items.assign(records.size(), nullptr);
    names.assign(records.size(), nullptr);
    for (size_t i = 0; i < records.size(); ++i) {
        // An empty record keeps its slot, so later ids do not shift: if record 1 is empty,
        // items[1] is null and record 2 is still sound 2.
        if (!records[i])
            continue;
        const SSoundRecord& r = *records[i];
        cAudio_Sound* sound = new cAudio_Sound;
        sound->LoadFromChunk(r.m_kind, r.m_pFile, r.m_volume, r.m_group, r.m_audioIndex);
        items[i] = sound;
        names[i] = r.m_pName ? KZStrDup(r.m_pName) : nullptr;
    }
    return true;
}

bool AudioGroup_Load(const uint8_t* body, int size, const uint8_t* base)
{
    init_csol->Output("AudioGroup_Load()\n");
    int32_t count = 0;
    if (!WAD_SlotTable("AGRP", "audio group", body, size, base, count))
        return false;
    // A chunk without groups is valid; no group is created, and sounds are later put in group 0.
    if (count == 0)
        return true;
    // Every record and name is checked before any group is made.
    CChunkReader r("AGRP", body, size);
    std::vector<const char*> groupNames((size_t)count, nullptr);
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = nullptr;
        // The offsets follow the 4-byte count, four bytes each, so that of group 2 is at byte 12.
        // The record found there holds the offset of the group's name.
        if (!r.Record((uint32_t)WAD_Int(body + 4 + 4 * i), 4, record, "audio group %d", i) ||
            !r.Text((uint32_t)WAD_Int(record), groupNames[(size_t)i], "audio group %d name", i))
            return false;
    }
    g_AudioGroups.CreateGroups(count);
    for (int i = 0; i < count; ++i)
        if (groupNames[(size_t)i])
            g_AudioGroups.GetGroup(i)->SetName(groupNames[(size_t)i]);
    return true;
}

// Runs after Audio_Load, since binding walks the sounds already in items. The entry list is local,
// but the sounds keep pointers to the bytes it names, so those bytes must outlive them.
bool Audio_WAVs(const uint8_t* body, int size, const uint8_t* base, int group)
{
    init_csol->Output("Audio_WAVs()\n");
    std::vector<SAudioEntry> entries;
    if (!AUDO_ReadEntries(body, size, base, entries))
        return false;
    Audio_BindEntries(entries, group);
    return true;
}

void Audio_BindEntries(const std::vector<SAudioEntry>& entries, int group)
{
    for (cAudio_Sound* sound : items) {
        if (!sound)
            continue;
        if (g_AudioGroups.m_numGroups == 0)
            sound->m_group = 0;
        // Sounds of other groups keep the data they were bound to before.
        if (sound->m_group != group)
            continue;
        const int32_t index = sound->m_audioIndex;
        // With 3 entries, indices 0 to 2 are valid. For -1 or 3 the data becomes null with length
        // 0, and Prepare then skips the sound.
        const bool valid = index >= 0 && index < (int32_t)entries.size();
        sound->m_pData = valid ? entries[(size_t)index].m_pBytes : nullptr;
        sound->m_dataLength = valid ? entries[(size_t)index].m_length : 0;
    }
}

void Audio_Prepare()
{
    if (g_fNoAudio || !g_UseNewAudio)
        return;
    g_AudioGroups.InitSoundLists(items);
    // When groups exist, only sounds of group 0 are prepared here; the others wait for
    // Audio_PrepareGroup.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->Prepare(0, names[i]);
}

void Audio_PrepareGroup(int group)
{
    for (size_t i = 0; i < items.size(); ++i) {
        cAudio_Sound* sound = items[i];
        if (!sound || sound->m_group != group)
            continue;
        sound->Prepare(group, names[i]);
        // Counted once for each sound of the group, even when Prepare had nothing to do, so a
        // sound without data does not hold the count back.
        if (CAudioGroup* audioGroup = g_AudioGroups.GetGroup(group))
            audioGroup->IncLoadCount();
    }
}
