// WAV file images whose chunks run past their end, and AU images whose data does, are refused
// before the decoder reads any of them, on each path that hands one to it: an audio entry of the
// newer engine, a legacy sound, an audio group file and sound_add. Each refusal names the sound
// (its file, or its name when it has no file), leaves it without a buffer, and the game goes on.
#include "audio/AudioGroupBundle.h"

#include "audio/AudioGroup.h"
#include "audio/AudioSound.h"
#include "audio/WavImage.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace audio_engine;

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// An AU image of 8-bit linear mono samples at 8,000 Hz: the header's data offset and size given.
std::vector<uint8_t> AuBytes(const std::vector<uint8_t>& samples, uint32_t offset, uint32_t size)
{
    std::vector<uint8_t> image;
    for (uint32_t word : {0x2e736e64u, offset, size, 2u, 8000u, 1u})
        for (int shift = 24; shift >= 0; shift -= 8)
            image.push_back((uint8_t)(word >> shift));
    image.resize(std::max<size_t>(offset, image.size()), 0);
    image.insert(image.end(), samples.begin(), samples.end());
    return image;
}

struct BadWav {
    const char* what;
    std::vector<uint8_t> image;
    // What the refusal says after "Sound <name>: ".
    const char* message;
    // The sound record's file name; without one the refusal names the sound (snd_bad).
    const char* file = "bad.wav";
};

std::vector<BadWav> BadWavs()
{
    // 8-bit mono at 8,000 Hz: 8 samples, the data chunk claiming 12.
    std::vector<uint8_t> smallest = FromHex("52 49 46 46 2c 00 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 01 00 "
                                            "40 1f 00 00 40 1f 00 00 01 00 08 00 64 61 74 61 0c 00 00 00 80 a0 be a0 "
                                            "80 60 42 60 ");
    std::vector<uint8_t> longer = WavBytes(std::vector<uint8_t>(1000, 128), 1, 8, 8000);
    longer[40] = 1004 & 0xff;
    longer[41] = 1004 >> 8;
    std::vector<uint8_t> cutHeader = WavBytes(std::vector<uint8_t>(8, 128), 1, 8, 8000);
    cutHeader.resize(40);
    std::vector<uint8_t> auCut = AuBytes(std::vector<uint8_t>(1020, 128), 24, 1020);
    auCut.pop_back();
    std::vector<uint8_t> pastEnd = AuBytes(std::vector<uint8_t>(1020, 128), 24, 1020);
    pastEnd[6] = 2000 >> 8;
    pastEnd[7] = 2000 & 0xff;
    return {
        {"52 bytes, data claims 12", smallest, "WAV chunk 'data' claims 12 bytes where 8 are left"},
        {"1,044 bytes, data claims 1,004", longer, "WAV chunk 'data' claims 1004 bytes where 1000 are left"},
        {"second chunk header cut", cutHeader, "WAV chunk header at byte 36 is cut"},
        {"52 bytes without a file name", smallest, "WAV chunk 'data' claims 12 bytes where 8 are left", ""},
        {"AU of 1,044 bytes, data claims 1,024", AuBytes(std::vector<uint8_t>(1020, 128), 24, 1024),
         "AU data claims 1024 bytes where 1020 are left"},
        {"AU data offset past the end", pastEnd, "AU data offset 2000 lies outside the 1044-byte image", ""},
        {"AU cut by one byte", auCut, "AU data claims 1020 bytes where 1019 are left"},
        {"AU header cut", std::vector<uint8_t>(auCut.begin(), auCut.begin() + 23), "AU header is cut (23 bytes)", ""},
        {"AU of unknown size, 48 bytes", AuBytes(std::vector<uint8_t>(48, 128), 24, 0xFFFFFFFFu),
         "AU data of unknown size has 48 bytes where more than 48 are needed"},
    };
}

std::string SoundEntry(const std::string& file, const std::string& more)
{
    const std::string fileField = file.empty() ? "" : "\"file\": \"" + file + "\", ";
    return "{\"name\": \"snd_bad\", " + fileField + "\"audio\": 0" + more + "}";
}

std::string AudioEntry(const std::vector<uint8_t>& image)
{
    return "[{\"hex\": \"" + Hex(image) + "\"}]";
}

class WavImages : public GroupBundleTest {};

TEST_F(WavImages, AChunkPastTheImageIsRefusedOnEveryPathNamingTheSound)
{
    ASSERT_TRUE(WAV_ImageFits(WavBytes({128, 128}, 1, 8, 8000).data(), 46, "good.wav"));
    ASSERT_TRUE(WAV_ImageFits(AuBytes({128, 128}, 24, 2).data(), 26, "good.au"));
    ASSERT_TRUE(WAV_ImageFits(AuBytes({128, 128}, 32, 1).data(), 34, "good.au")) << "data may end early";
    for (const BadWav& bad : BadWavs()) {
        SCOPED_TRACE(bad.what);
        const std::string named = std::string("Sound ") + (*bad.file ? bad.file : "snd_bad") + ": " + bad.message + "\n";
        const std::string expected = std::string("Sound bad.wav: ") + bad.message + "\n";
        {
            SCOPED_TRACE("audio entry of the newer engine, kind 101");
            ErrorLines lines(dbg_csol);
            Reload(EngineGame("[" + SoundEntry(bad.file, ", \"kind\": 101") + "]", AudioEntry(bad.image)));
            EXPECT_NE(lines.Text().find(named), std::string::npos) << lines.Text();
            EXPECT_EQ(items[0]->m_alBuffer, 0u);
            Call("audio_play_sound", {Num(0), Num(1), Num(0)}); // plays nothing, quietly
        }
        {
            SCOPED_TRACE("legacy sound, kind 0");
            ErrorLines lines(dbg_csol);
            Reload(SoundGame("[" + SoundEntry(bad.file, ", \"kind\": 0, \"group\": 1") + "]",
                             AudioEntry(bad.image)));
            EXPECT_NE(lines.Text().find(named), std::string::npos) << lines.Text();
            EXPECT_TRUE(Samples().empty());
            Call("sound_play", {Num(0)});
        }
        {
            SCOPED_TRACE("audio group file");
            const std::string json = EngineGame(
                "[" + SoundEntry(bad.file, ", \"group\": 1") + "]", "[]",
                ", \"audioGroups\": [{\"name\": \"audiogroup_default\"}, {\"name\": \"sfx\", \"audio\": " +
                    AudioEntry(bad.image) + "}]");
            WriteGroupFiles(json);
            Reload(json);
            ErrorLines lines(dbg_csol);
            ASSERT_EQ(Number("audio_group_load", {Num(1)}), 1.0);
            g_AudioGroups.GetGroup(1)->WaitForLoader();
            Frames(1);
            EXPECT_NE(lines.Text().find(named), std::string::npos) << lines.Text();
            EXPECT_EQ(items[0]->m_alBuffer, 0u);
            Call("audio_play_sound", {Num(0), Num(1), Num(0)}); // plays nothing, quietly
        }
        {
            SCOPED_TRACE("sound_add");
            Reload(SoundGame("[]", "[]"));
            WriteBundleFile("bad.wav", bad.image);
            ErrorLines lines(dbg_csol);
            const double id = Number("sound_add", {Str((m_bundle + "bad.wav").c_str()), Num(0), Num(1)});
            EXPECT_EQ(lines.Text(), expected);
            EXPECT_GE(id, 0.0) << "the sound exists without a sample, as for any sample the decoder refuses";
            EXPECT_TRUE(Samples().empty());
        }
    }
}

// Data ending before the image does, and data of unknown size (running to the end) with enough
// of it, are read.
TEST_F(WavImages, WholeAUImagesPlay)
{
    const std::vector<uint8_t> samples(64, 200);
    for (const auto& image : {AuBytes(samples, 24, 64), AuBytes(samples, 40, 60), AuBytes(samples, 24, 0xFFFFFFFFu)}) {
        ErrorLines lines(dbg_csol);
        Reload(EngineGame("[" + SoundEntry("good.au", ", \"kind\": 101") + "]", AudioEntry(image)));
        EXPECT_EQ(lines.Text(), "");
        EXPECT_NE(items[0]->m_alBuffer, 0u);
    }
}

} // namespace
