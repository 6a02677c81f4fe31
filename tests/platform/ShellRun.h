// The shell run on the fixed clock (support/ShellTicks.h) with the game files of a test in a
// folder of its save area. The compiled project is the file tests' one: its step event calls
// g_FileProjectStep.
#pragma once

#include "FileProject.h"

#include "databuilder/DataBuilder.h"
#include "support/ChildProcess.h"
#include "support/ShellTicks.h"
#include "support/TestSaveArea.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A game of one room holding one instance of an object with a step event.
inline std::string StepGame(const std::string& name)
{
    return R"({"header": {"projectName": ")" + name + R"("},
        "objects": [{"name": "obj", "events": [{"type": "step", "code": 0}]}],
        "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}]}]})";
}

class ShellRun : public ShellTicks {
protected:
    void SetUp() override
    {
        m_save = UseTestSaveArea("shell_");
        m_games = EmptyFolderBeside(m_save, ".games");
    }
    void TearDown() override { g_FileProjectStep = nullptr; }

    // Builds a game from its JSON description into the test's folder; its path.
    std::string WriteGame(const std::string& name, const std::string& json)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(DataBuilder_Build(json.c_str(), ".", bytes, error)) << error;
        const std::string path = m_games + name;
        std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
        return path;
    }

    // In the child: the launch with the file tests' project.
    void Launch(const std::vector<std::string>& args) { LaunchProject(args, FileProject_InitLLVM); }

    std::string m_save, m_games;
};
