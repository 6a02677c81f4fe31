// Audio groups on a builder game whose group 1 lives in its own builder-made file in the bundle:
// loaded on a loader thread, reported at the next frame step with its async event, played,
// unloaded once its voices stop; bad and missing group files refused with their messages.
#include "audio/AudioGroupBundle.h"

#include "audio/AudioGroup.h"
#include "platform/DataFile.h"

#include <fstream>

namespace {

using namespace audio_engine;

// Sound 0 in the data file's group; sounds 1 to 3 in group 1's file; sound 4 in group 2, whose
// file is missing.
std::string GroupGame()
{
    // A tenth as many samples as a one-second sound. The audio numbers below count within each
    // group's own list, so snd_main and snd_a both use 0 but refer to different files.
    const std::string wav = WavEntry(4410);
    return EngineGame("[{\"name\": \"snd_main\", \"audio\": 0},"
                      " {\"name\": \"snd_a\", \"group\": 1, \"audio\": 0},"
                      " {\"name\": \"snd_b\", \"group\": 1, \"audio\": 1},"
                      " {\"name\": \"snd_c\", \"group\": 1, \"audio\": 2},"
                      " {\"name\": \"snd_d\", \"group\": 2, \"audio\": 0}]",
                      "[" + wav + "]",
                      ", \"audioGroups\": [{\"name\": \"audiogroup_default\"},"
                      " {\"name\": \"music\", \"audio\": [" + wav + ", " + wav + ", " + wav + "]},"
                      " {\"name\": \"sfx\"}]");
}

class AudioGroups : public GroupBundleTest {};

// Follows one group through its whole cycle. The load call only starts the loader thread; the
// frame step then turns a finished load into the loaded state, the console line and the event.
// Unloading is spread over steps in the same way, because a playing voice still uses the group's
// data.
TEST_F(AudioGroups, AGroupLoadsOnItsLoaderReportsAtTheNextStepAndUnloadsOnceSilent)
{
    const std::string json = GroupGame();
    WriteGroupFiles(json);
    Load(json);
    TakeOverDevice();
    EXPECT_EQ(Number("audio_group_is_loaded", {Num(0)}), 1.0);
    EXPECT_EQ(Number("audio_group_load_progress", {Num(0)}), 100.0);
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_play_sound", {Num(1), Num(1), Num(0)}), -1.0);
        EXPECT_EQ(lines.Text(), "snd_a: Audio Group 1 is not loaded\n");
    }
    EXPECT_EQ(Number("audio_group_load", {Num(0)}), 0.0) << "group 0 is always loaded";

    // Captures from before the load up to the step that completes it, so the two refused or
    // unfinished queries in between are shown to print nothing.
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("audio_group_load", {Num(1)}), 1.0);
    EXPECT_EQ(Number("audio_group_load", {Num(1)}), 0.0) << "already loading";
    EXPECT_EQ(Number("audio_group_is_loaded", {Num(1)}), 0.0) << "never within the load call";
    CAudioGroup* group = g_AudioGroups.GetGroup(1);
    // Waiting for the thread makes the next checks independent of its speed: the data is complete,
    // yet the group does not count as loaded.
    group->WaitForLoader();
    EXPECT_EQ(Number("audio_group_load_progress", {Num(1)}), 100.0);
    EXPECT_EQ(Number("audio_group_is_loaded", {Num(1)}), 0.0) << "until the next step";
    EXPECT_TRUE(QueuedMapEvents().empty());
    Frames(1);
    EXPECT_EQ(Number("audio_group_is_loaded", {Num(1)}), 1.0);
    EXPECT_EQ(lines.Text(), "Audio group 1 -> Loading...\nAudio group 1 -> Loaded\n");
    const std::vector<DSMapEventData> events = QueuedMapEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, 72);
    EXPECT_EQ(TextOf(Call("ds_map_find_value", {Num(events[0].map), Str("type")})), "audiogroup_load");
    EXPECT_EQ(Number("ds_map_find_value", {Num(events[0].map), Str("group_id")}), 1.0);

    // Played from the group's file; an unload waits for the voice to stop.
    const int handle = (int)Number("audio_play_sound", {Num(2), Num(1), Num(1)});
    // A voice handle lies above the range of sound indices, which also rules out the -1 of a
    // refused play.
    EXPECT_GT(handle, BASE_SOUND_INDEX);
    // The value -1 marks a sound without an OpenAL buffer.
    EXPECT_NE(items[2]->m_alBuffer, (unsigned)-1);
    // Returns 1 as soon as the unload is accepted. The group stops counting as loaded at once,
    // while its file image and buffers stay until the voice has stopped.
    EXPECT_EQ(Number("audio_group_unload", {Num(1)}), 1.0);
    EXPECT_EQ(Number("audio_group_unload", {Num(1)}), 0.0) << "not loaded any more";
    EXPECT_NE(group->m_pFileImage, nullptr);
    EXPECT_NE(items[2]->m_alBuffer, (unsigned)-1) << "kept while the voice is stopping";
    Frames(1);
    EXPECT_NE(group->m_pFileImage, nullptr);
    Frames(2);
    EXPECT_EQ(group->m_pFileImage, nullptr) << "freed once the voice stopped";
    EXPECT_EQ(items[2]->m_alBuffer, (unsigned)-1);
    EXPECT_EQ(group->m_loadState, eLoadState_Unloaded);
    EXPECT_EQ(Number("audio_group_load", {Num(1)}), 1.0) << "and it loads again";
    group->WaitForLoader();
    Frames(1);
    EXPECT_EQ(Number("audio_group_is_loaded", {Num(1)}), 1.0);
}

// Here the refusal comes from the load call itself, before any loader thread has to be waited for.
TEST_F(AudioGroups, MissingAndMalformedGroupFilesAreRefused)
{
    const std::string json = GroupGame();
    WriteGroupFiles(json);
    std::vector<uint8_t> good;
    {
        std::ifstream in(m_bundle + "audiogroup1.dat", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The cases patch words up to byte 20, and the word there is also read, so bytes 20 to 23 must
    // exist.
    ASSERT_GE(good.size(), 24u);
    Load(json);
    // Word at byte to, set to value: the file refused.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"not AUDO", 8, 0x4f445541u + 1},   {"chunk length 0", 12, 0},
        {"chunk past the file", 12, 1u << 30}, {"count past the chunk", 16, 1000},
        {"entry outside the file", 20, (uint32_t)good.size()}, {"length past the file", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // An offset of 0 marks the last case: the word to spoil is the length at the start of the
        // first entry, whose place is read from byte 20. Set to the whole file's size, it must run
        // past the end, since the entry starts later than byte 0.
        const size_t at = c.at ? c.at : (size_t)WAD_Int(bad.data() + 20);
        const uint32_t value = c.at ? c.value : (uint32_t)good.size();
        memcpy(bad.data() + at, &value, 4);
        WriteBundleFile("audiogroup1.dat", bad);
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_group_load", {Num(1)}), 0.0);
        EXPECT_EQ(lines.Text(), "Format error loading audiogroup1.dat\n");
        // A refused file leaves the group unloaded, which lets the next case try the same group
        // again.
        EXPECT_EQ(g_AudioGroups.GetGroup(1)->m_loadState, eLoadState_Unloaded);
    }
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("audio_group_load", {Num(2)}), 0.0);
    const std::string text = lines.Text();
    const std::string failed = "Failed to load audiogroup2.dat\n";
    ASSERT_GE(text.size(), failed.size()) << "the file layer names the path it tried first";
    EXPECT_EQ(text.substr(text.size() - failed.size()), failed);
    // The game describes groups 0 to 2 only.
    EXPECT_EQ(Number("audio_group_load", {Num(3)}), 0.0) << "no such group";
}

TEST(AudioGroupProgress, ThreeSoundsReportThirdsWhileLoading)
{
    CAudioGroup group;
    group.m_soundCount = 3;
    group.m_loadState = eLoadState_Loading;
    EXPECT_EQ(group.GetLoadProgress(), 0) << "no loader yet";
    // The thread is not started; having a loader is enough for progress to be counted.
    group.m_pLoader = new CThread;
    // Whole percentages, rounded down: 100 * 1 / 3 = 33 and 100 * 2 / 3 = 66.
    for (int expected : {33, 66, 100}) {
        group.IncLoadCount();
        EXPECT_EQ(group.GetLoadProgress(), expected);
    }
    // The count still stands at three, so the 0 comes from the state alone.
    group.m_loadState = eLoadState_Unloading;
    EXPECT_EQ(group.GetLoadProgress(), 0);
}

} // namespace
