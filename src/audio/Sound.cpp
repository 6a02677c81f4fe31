// Legacy sounds: the resource list of the older sound layer and each sound's registration in
// the sample table. The "SOND" records and the "AUDO" entries hold file offsets; each is checked
// against the loaded file before it is followed, so a corrupt chunk fails the load instead of
// reading outside the file.

#include "audio/Sound.h"

#include "audio/AudioData.h"
#include "audio/SoundHardware.h"
#include "audio/SoundTable.h"
#include "containers/Stream.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/SupportFile.h"

#include <cstring>
#include <vector>

// Keeps sounds in a list whose positions serve as their numbers, and gives each one a sample id
// either up front or when it is first asked for. Game data is taken in three ordered steps:
// Sound_Load builds the list, Sound_WAVs hands each sound its bytes, and Sound_Prepare registers
// those marked for preload. Registering earlier would find no bytes. Sounds added or replaced at
// run time read a file into a stream of their own instead and are registered from that.
bool g_fNoAudio = false;

namespace {

// Parallel lists: both grow, shrink and clear together. A null sound marks an absent record or a
// deleted sound, and its place is kept so that later numbers do not shift.
std::vector<CSound*> s_sounds;
std::vector<char*> s_names;

void FreeTable()
{
    for (CSound* sound : s_sounds)
        delete sound;
    for (char* name : s_names)
        MemoryManager::Free(name);
    s_sounds.clear();
    s_names.clear();
}

char* CopyOrNull(const char* text) { return text ? KZStrDup(text) : nullptr; }

} // namespace

CSound::~CSound() { Clear(); }

// Returns the object to its unloaded state. With no extension and kind -1, Restore matches none of
// its cases, so nothing is registered until the next load. The bytes at m_pData are not freed
// here, as the sound only borrows them.
void CSound::Clear()
{
    m_kind = -1;
    MemoryManager::Free(m_pExtension);
    MemoryManager::Free(m_pFileName);
    MemoryManager::Free(m_pName);
    m_pExtension = m_pFileName = m_pName = nullptr;
    delete m_pStream;
    m_pStream = nullptr;
    m_effects = 0;
    m_volume = 1.0;
    m_pan = 0.0;
    m_preload = true;
    if (m_soundId >= 0)
        SND_Delete(m_soundId);
    m_soundId = -1;
}

void CSound::LoadFromChunk(const char* name, int32_t kind, const char* extension, const char* file, int32_t effects,
                           double volume, double pan, bool preload, int32_t audioIndex)
{
    Clear();
    m_pName = CopyOrNull(name);
    m_kind = kind;
    m_pExtension = CopyOrNull(extension);
    m_pFileName = CopyOrNull(file);
    m_effects = effects;
    m_volume = volume;
    m_pan = pan;
    m_preload = preload;
    m_audioIndex = audioIndex;
}

// True means the file was read, not that a sample id was obtained. The stream is kept afterwards,
// so that GetSoundId can register the sound again after a Discard.
bool CSound::LoadFromFile(const char* file, int kind, bool preload)
{
    Clear();
    if (!file || !FileExists(file))
        return false;
    m_pExtension = ExtractFileExt(file);
    m_pFileName = ExtractFileName(file);
    m_pStream = new CStream;
    if (!m_pStream->LoadFromFile(file, 0)) {
        delete m_pStream;
        m_pStream = nullptr;
        return false;
    }
    m_kind = kind;
    m_preload = preload;
    if (m_preload)
        Restore();
    return true;
}

void CSound::Prepare()
{
    if (m_preload)
        Restore();
}

void CSound::Restore()
{
    // MP3 files are music, played by file name: their entry holds no sample, and registering
    // one sets no volume (the music's own would drop to the sound's).
    if (m_kind != 0 && m_pExtension && strncmp(m_pExtension, ".mp3", 4) == 0) {
        m_soundId = SND_AddFromMemory(nullptr, 0, m_kind);
        return;
    }
    // The load name is borrowed from this sound's own strings for the length of the registration,
    // then reset so that it cannot outlive them. Bytes from the game data are preferred to a
    // stream, and kind 3 is registered without either.
    g_pSoundLoadName = m_pFileName && *m_pFileName ? m_pFileName : m_pName;
    if (m_kind == 3)
        m_soundId = SND_AddFromMemory(nullptr, 0, 3);
    else if (m_kind >= 0 && m_pData)
        m_soundId = SND_AddFromMemory(m_pData, m_dataLength, m_kind);
    else if (m_kind >= 0 && m_pStream)
        m_soundId = SND_AddFromMemory(m_pStream->GetMemory(), m_pStream->GetSize(), m_kind);
    g_pSoundLoadName = nullptr;
    if (m_soundId < 0)
        return;
    if (m_effects > 0)
        SND_Set_Effect(m_soundId, m_effects);
    SND_Set_Volume(m_soundId, m_volume, 0);
    SND_Set_Panning(m_soundId, m_pan);
}

// Drops only the sample id. Data, volume, pan and effects stay, and the next GetSoundId registers
// the sound with them again.
void CSound::Discard()
{
    if (m_soundId >= 0)
        SND_Delete(m_soundId);
    m_soundId = -1;
}

// Registers on demand a sound that was not preloaded. If that fails the id stays -1, and each
// later call tries again.
int CSound::GetSoundId()
{
    if (m_soundId < 0)
        Restore();
    return m_soundId;
}

void Sound_Init() { FreeTable(); }

// The old table is freed before the records are read, so a failed read leaves it empty.
bool Sound_Load(const uint8_t* body, int size, const uint8_t* base)
{
    dbg_csol->Output("Sound_Init()\n");
    FreeTable();
    std::vector<std::optional<SSoundRecord>> records;
    if (!SOND_ReadRecords(body, size, base, records))
        return false;
    s_sounds.assign(records.size(), nullptr);
    s_names.assign(records.size(), nullptr);
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i])
            continue;
        const SSoundRecord& r = *records[i];
        CSound* sound = new CSound;
        // Nothing is registered yet. A group of 0 turns preload off, which leaves the sound to
        // GetSoundId.
        sound->LoadFromChunk(r.m_pName, r.m_kind, r.m_pExtension, r.m_pFile, r.m_effects, r.m_volume, r.m_pan,
                             r.m_group != 0, r.m_audioIndex);
        s_sounds[i] = sound;
        s_names[i] = KZStrDup(r.m_pName ? r.m_pName : "");
    }
    return true;
}

bool Sound_WAVs(const uint8_t* body, int size, const uint8_t* base)
{
    dbg_csol->Output("Wave_Init()\n");
    std::vector<SAudioEntry> entries;
    if (!AUDO_ReadEntries(body, size, base, entries))
        return false;
    for (CSound* sound : s_sounds) {
        if (!sound)
            continue;
        const int32_t index = sound->m_audioIndex;
        // With 5 entries, indices 0 to 4 are valid; -1 or 5 leaves the sound without data.
        const bool valid = index >= 0 && index < (int32_t)entries.size();
        sound->m_pData = valid ? entries[(size_t)index].m_pBytes : nullptr;
        sound->m_dataLength = valid ? entries[(size_t)index].m_length : 0;
    }
    return true;
}

bool Sound_Prepare()
{
    for (CSound* sound : s_sounds)
        if (sound)
            sound->Prepare();
    return true;
}

void Sound_Setup(IniFile*) {}

void INITIALIZE_Sound_DirectX() {}

void FINALIZATION_Sound_DirectX() {}

void FINALIZE_Sound() { FreeTable(); }

int Sound_Number() { return (int)s_sounds.size(); }

bool Sound_Exists(int index) { return Sound_Data(index) != nullptr; }

// The range check the other lookups rely on: null for a number outside the list as well as for an
// empty slot.
CSound* Sound_Data(int index)
{
    return index >= 0 && index < Sound_Number() ? s_sounds[(size_t)index] : nullptr;
}

const char* Sound_Name(int index) { return Sound_Exists(index) ? s_names[(size_t)index] : "<undefined>"; }

// Exact, case-sensitive match; of duplicate names the lowest number wins.
int Sound_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < Sound_Number(); ++i)
        if (s_sounds[(size_t)i] && s_names[(size_t)i] && strcmp(s_names[(size_t)i], name) == 0)
            return i;
    return -1;
}

int Sound_Add(const char* name, int kind, bool preload)
{
    CSound* sound = new CSound;
    s_sounds.push_back(sound);
    s_names.push_back(KZStrDup(name ? name : ""));
    // The new sound is last in the list: added to 4 entries, it gets number 4.
    return sound->LoadFromFile(name, kind, preload) ? Sound_Number() - 1 : -1;
}

// Keeps the slot's number and its listed name. The old sound is deleted before the file is tried,
// so it is gone even when the result is false.
bool Sound_Replace(int index, const char* name, int kind, bool preload)
{
    if (index < 0 || index >= Sound_Number())
        return false;
    delete s_sounds[(size_t)index];
    CSound* sound = new CSound;
    s_sounds[(size_t)index] = sound;
    return sound->LoadFromFile(name, kind, preload);
}

bool Sound_Delete(int index)
{
    if (!Sound_Exists(index))
        return false;
    delete s_sounds[(size_t)index];
    MemoryManager::Free(s_names[(size_t)index]);
    // The slot is emptied rather than erased, so Sound_Number stays the same and other sounds keep
    // their numbers.
    s_sounds[(size_t)index] = nullptr;
    s_names[(size_t)index] = nullptr;
    return true;
}
