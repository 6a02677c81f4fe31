// A game of the newer audio engine whose audio groups live in builder-made files of a bundle
// folder of the test's own.
#pragma once

#include "audio/AudioEngine.h"

#include "databuilder/DataBuilder.h"
#include "platform/LoadSave.h"

#include <filesystem>
#include <fstream>

namespace audio_engine {

class GroupBundleTest : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        // One folder per test: CTest runs the tests of a suite side by side.
        m_bundle = std::string(RUNNER_TEST_DATA_HOME) + "/group-bundle-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(m_bundle);
        std::filesystem::create_directories(m_bundle);
        m_oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(m_bundle.c_str());
    }
    void TearDown() override
    {
        EngineGameTest::TearDown();
        LoadSave::SetBundleRoot(m_oldBundle.c_str());
    }
    // Writes the group files of the game's description into the bundle.
    void WriteGroupFiles(const std::string& json)
    {
        std::vector<std::vector<uint8_t>> files;
        std::string error;
        ASSERT_TRUE(DataBuilder_BuildAudioGroups(json.c_str(), ".", files, error)) << error;
        for (size_t k = 1; k < files.size(); ++k)
            if (!files[k].empty())
                WriteBundleFile("audiogroup" + std::to_string(k) + ".dat", files[k]);
    }
    void WriteBundleFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(m_bundle + name, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    std::string m_bundle, m_oldBundle;
};

} // namespace audio_engine
