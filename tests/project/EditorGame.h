// The shape editor's built data file run headless: loaded with the compiled project, its save
// area a temporary folder of its own, then prepared and run frame by frame without pacing;
// instances and their variables are read back, and the whole run is torn down as the shell
// ends one.
#pragma once

#include "Project.h"

#include "gameloop/GameLoader.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Object.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a built data file (the editor's unless named).
inline std::vector<uint8_t> EditorGameFile(const char* path = EDITOR_GAME_FILE)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no " << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EditorGame : public testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/editor_save_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_saveHome = dir;
        const char* old = getenv("XDG_DATA_HOME");
        m_oldDataHome = old ? old : "";
        setenv("XDG_DATA_HOME", dir, 1);
    }
    void TearDown() override
    {
        End();
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_saveHome, ignored);
    }

    // The built file the fixture loads.
    virtual const char* GameFile() const { return EDITOR_GAME_FILE; }
    // Loads the built file with the compiled project; the load's output goes to m_loadOutput.
    // With prepare, the game is prepared for its first frame as start-up does.
    void Load(bool prepare = true) { LoadBytes(EditorGameFile(GameFile()), prepare); }
    // The same with the bytes of a data file.
    void LoadBytes(const std::vector<uint8_t>& bytes, bool prepare)
    {
        ASSERT_FALSE(bytes.empty());
        testing::internal::CaptureStderr();
        const bool loaded = LoadGameQuietly(bytes, m_loadOutput, InitLLVM);
        m_loadOutput += testing::internal::GetCapturedStderr();
        m_loaded = true;
        ASSERT_TRUE(loaded) << m_loadOutput;
        if (prepare) {
            ASSERT_TRUE(PrepareGame());
            g_bRoomSpeedSync = false;
        }
    }
    // Starts the run (room0 starts here) and runs n frames; the number run.
    int Frames(int n)
    {
        if (!m_started) {
            Run_Start();
            m_started = true;
        }
        int run = 0;
        for (; run < n && Run_Running; ++run)
            MainLoop_Process();
        return run;
    }
    // One frame (the input fixture's tick; the pixel fixture draws it).
    void RunFrame() { ASSERT_EQ(Frames(1), 1); }
    // The live instances of the named object, in the room's order.
    std::vector<CInstance*> Instances(const char* object)
    {
        std::vector<CInstance*> out;
        CObjectWZ* obj = Object_Data(Object_Find(object));
        EXPECT_NE(obj, nullptr) << object;
        for (SInstanceList::Node* n = obj ? obj->m_Instances.m_pFirst : nullptr; n; n = n->m_pNext)
            out.push_back(n->m_pInstance);
        return out;
    }
    // The save area of the run (ending in '/').
    std::string SaveArea() const { return m_saveHome + "/ShapeEditor/"; }
    // Ends the game as the shell does and unloads everything.
    void End()
    {
        if (!m_loaded)
            return;
        EndAndUnloadGame();
        m_loaded = m_started = false;
    }

    std::string m_loadOutput;
    std::string m_saveHome, m_oldDataHome;
    bool m_loaded = false, m_started = false;
};
