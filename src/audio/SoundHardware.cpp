// The legacy sound hardware over the mixer's al* interface and freealut. Every operation but
// the master volume does nothing while audio is off; mixer and freealut errors are logged on
// the debug console and stop nothing.

#include "audio/SoundHardware.h"

#include "audio/Audio.h"
#include "audio/MusicPlayer.h"
#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "audio/WavImage.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include "audio/mixer/AL.h"

#include <AL/alut.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

// Turns file images into samples, plays each sample in rotation over its own sources, and hands
// music to the music player by name. Init must run before the rest and Quit comes last; between
// them Load makes a sample that the caller keeps and passes back to Play, Stop and the fades. The
// volume setters only work out a step and a frame count, and Tick then carries the fade out frame
// by frame. Sample fades live in each sample, while the music fade and the held music name are
// shared by the whole module.
SoundHardware* g_pSoundHW = nullptr;
const char* g_pSoundLoadName = nullptr;

namespace {

// True from Init until Quit, so a Quit without a matching Init, or a second one, does nothing.
bool s_bALInitialised = false;
// The held music name (at most 255 characters), empty when none.
char g_MP3_FileName[256] = "";
// The running music fade: the change per frame and the frames left. SetMusicVolume sets both, Tick
// counts them down, and 0 frames left means no fade.
float g_MP3VolumeStep = 0.0f;
int32_t g_MP3VolumeNumSteps = 0;

// alGetError also clears the error it returns, so an error left by a call that is not checked,
// such as those in Resume, is logged by the next check instead.
void LogALError()
{
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        dbg_csol->Output("AL Error : %08x(%d)\n", (unsigned)error, error);
}

// Frames of a fade of time ms: at the game timer's rate in new-format games, else the room's
// speed (30 without a room).
int FadeSteps(int time)
{
    double fps = g_isTolvar ? g_GameTimer.GetFPS() : (Run_Room ? (double)Run_Room->m_speed : 30.0);
    const int rate = std::max(1, (int)fps);
    // Whole milliseconds, so the step count is approximate: at 30 frames a second a frame counts
    // as 33 ms and a fade of 1000 ms takes 30 steps, at 60 it counts as 16 ms and takes 62. The
    // lower bound of 1 keeps rates above 1000 from giving a zero divisor.
    const int millisecondsPerFrame = std::max(1, 1000 / rate);
    // A time of zero or less still gives one step, so callers can divide by the result and the
    // change lands on the next tick.
    return std::max(1, time / millisecondsPerFrame);
}

void SetSourceGain(ALuint source, float gain)
{
    alSourcef(source, AL_GAIN, gain);
    LogALError();
}

// The held music name as a new name with its extension replaced by ".mp3".
void MidiTwin(char* name)
{
    char* dot = strrchr(name, '.');
    // The new extension is never longer than the one it replaces, so the copy in place cannot
    // outgrow the buffer: "theme.midi" becomes "theme.mp3". Other extensions are left alone.
    if (dot && (strcasecmp(dot, ".mid") == 0 || strcasecmp(dot, ".midi") == 0))
        strcpy(dot, ".mp3");
}

// Holds a copy of the name; false (nothing held) for a name of 256 characters or more.
bool HoldMusic(const char* name)
{
    // The piece held before is stopped even when the new name is then refused, which leaves
    // silence rather than the old music.
    if (g_MP3_FileName[0] != '\0') {
        g_MP3_FileName[0] = '\0';
        MP3_Stop();
    }
    if (!name || strlen(name) >= sizeof(g_MP3_FileName))
        return false;
    strcpy(g_MP3_FileName, name);
    return true;
}

} // namespace

void SoundHardware::Init()
{
    if (g_fNoAudio)
        return;
    s_bALInitialised = true;
    g_MP3_FileName[0] = '\0';
    alutInit(nullptr, nullptr);
    LogALError();
    const ALenum error = alutGetError();
    if (error != ALUT_ERROR_NO_ERROR)
        dbg_csol->Output("ALUT Error : %s\n", alutGetErrorString(error));
}

void SoundHardware::Quit()
{
    if (g_fNoAudio || !s_bALInitialised)
        return;
    // The engine and the music player are shut down first, because alutExit destroys the context
    // and closes the device.
    Audio_Quit();
    MP3_Quit();
    alutExit();
    s_bALInitialised = false;
}

SoundHardwareSample* SoundHardware::Load(const void* bytes, int length)
{
    if (g_fNoAudio || !WAV_ImageFits(bytes, length, g_pSoundLoadName))
        return nullptr;
    const ALuint buffer = alutCreateBufferFromFileImage(bytes, length);
    const ALenum alutError = alutGetError();
    if (alutError != ALUT_ERROR_NO_ERROR) {
        dbg_csol->Output("ALUT error on load %08x(%d) : %s\n", (unsigned)alutError, alutError,
                         alutGetErrorString(alutError));
        return nullptr;
    }
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR || buffer == 0) {
        dbg_csol->Output("AL error on load %08x(%d)\n", (unsigned)error, error);
        return nullptr;
    }
    SoundHardwareSample* sample = new SoundHardwareSample;
    sample->m_buffer = buffer;
    // All four sources share the one buffer, so overlapping copies cost no extra sample data.
    alGenSources(4, sample->m_sources);
    CheckALError();
    for (ALuint source : sample->m_sources) {
        alSourcei(source, AL_BUFFER, (ALint)buffer);
        CheckALError();
    }
    alBufferDebugName(buffer, g_pSoundLoadName ? g_pSoundLoadName : "");
    CheckALError();
    return sample;
}

void SoundHardware::Play(SoundHardwareSample* sample, bool loop)
{
    if (g_fNoAudio || !sample)
        return;
    // Sources are taken in turn without asking whether they are busy: a fifth play while four
    // copies sound goes back to the first source and restarts it.
    const ALuint source = sample->m_sources[sample->m_nextSource];
    sample->m_nextSource = (sample->m_nextSource + 1) % 4;
    // The gain is set at every play because Tick updates only playing sources; an idle one may
    // still carry an old fade or master volume.
    alSourcef(source, AL_GAIN, m_masterVolume * sample->m_volume);
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(source);
    CheckALError();
}

void SoundHardware::Stop(SoundHardwareSample* sample)
{
    if (g_fNoAudio || !sample)
        return;
    for (ALuint source : sample->m_sources)
        alSourceStop(source);
    CheckALError();
}

bool SoundHardware::Playing(SoundHardwareSample* sample)
{
    if (g_fNoAudio || !sample)
        return false;
    for (ALuint source : sample->m_sources) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return true;
    }
    return false;
}

bool SoundHardware::Pause(SoundHardwareSample* sample)
{
    if (!Playing(sample))
        return false;
    // By the OpenAL rules, pausing a source that is not playing has no effect, so idle sources
    // need no check.
    for (ALuint source : sample->m_sources)
        alSourcePause(source);
    return true;
}

void SoundHardware::Resume(SoundHardwareSample* sample)
{
    if (g_fNoAudio || !sample)
        return;
    for (ALuint source : sample->m_sources)
        alSourcePlay(source);
}

int SoundHardware::SetVolume(SoundHardwareSample* sample, float volume, int time)
{
    if (g_fNoAudio || !sample)
        return 0;
    const int steps = FadeSteps(time);
    // The fade starts from the current volume, so a new one replaces a running one without a jump:
    // from 1.0 to 0.25 in 30 steps is -0.025 a frame.
    sample->m_volumeStep = (volume - sample->m_volume) / (float)steps;
    sample->m_steps = steps;
    return steps;
}

int SoundHardware::SetMusicVolume(float volume, int time)
{
    if (g_fNoAudio)
        return 0;
    const int steps = FadeSteps(time);
    g_MP3VolumeStep = (volume - g_MP3UpdateVolume) / (float)steps;
    g_MP3VolumeNumSteps = steps;
    return steps;
}

void SoundHardware::Tick()
{
    // An interruption returns before any step is counted, so fades wait and go on afterwards from
    // where they were.
    if (g_fNoAudio || g_bAudioInterupt)
        return;
    checkAL("SoundHardware::Tick");
    SND_ForEachSample([this](SoundHardwareSample* sample) {
        if (sample->m_steps <= 0)
            return;
        // The clamp keeps rounding in the added steps, or a target outside 0 to 1, from taking the
        // volume out of range.
        sample->m_volume = std::clamp(sample->m_volume + sample->m_volumeStep, 0.0f, 1.0f);
        --sample->m_steps;
        for (ALuint source : sample->m_sources) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING)
                SetSourceGain(source, m_masterVolume * sample->m_volume);
        }
    });
    if (g_MP3VolumeNumSteps > 0) {
        g_MP3UpdateVolume += g_MP3VolumeStep;
        --g_MP3VolumeNumSteps;
        MP3_SetVolume(g_MP3UpdateVolume);
    }
}

void SoundHardware::PlayMP3(const char* name, bool loop)
{
    if (g_fNoAudio)
        return;
    if (HoldMusic(name))
        MP3_Play(g_MP3_FileName, loop);
}

void SoundHardware::PlayMIDI(const char* name, bool loop)
{
    if (g_fNoAudio)
        return;
    if (!HoldMusic(name))
        return;
    MidiTwin(g_MP3_FileName);
    MP3_Play(g_MP3_FileName, loop);
}

void SoundHardware::StopMusic()
{
    if (g_fNoAudio)
        return;
    // With the name emptied, the next HoldMusic sees nothing held and does not stop the player
    // again.
    g_MP3_FileName[0] = '\0';
    MP3_Stop();
}

void SoundHardware::PauseMusic()
{
    if (!g_fNoAudio)
        MP3_Pause();
}

void SoundHardware::ResumeMusic()
{
    if (!g_fNoAudio)
        MP3_Resume();
}

bool SoundHardware::PlayingMP3() { return !g_fNoAudio && MP3_Playing(); }

void SoundHardware::CheckALError()
{
    LogALError();
    const ALenum error = alutGetError();
    if (error != ALUT_ERROR_NO_ERROR)
        dbg_csol->Output("ALUT Error : %s\n", alutGetErrorString(error));
}
