// The fixture of the resource-function tests: a data file made by the builder, loaded on the
// headless context with its save area of its own (the project is named after the test, so
// files written land in an emptied folder no other test uses) and a bundle folder beside it;
// the functions are called by name through the function table, as compiled code calls them.
#pragma once

#include "gameloop/GameLoader.h"

#include "containers/MathCall.h"
#include "core/Errors.h"
#include "gameloop/MainLoop.h"
#include "render/Display.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "support/BuilderImages.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// The message of the last error a capture recorded, without the report around it.
inline std::string LastError(const KZErrorCapture& errors)
{
    const std::string report = errors.Text();
    const size_t start = report.find("\n\n\n");
    if (start == std::string::npos)
        return report;
    const size_t end = report.find("\n#", start + 3);
    return report.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

class ResourceGame : public GLTest {
protected:
    void TearDown() override
    {
        if (m_started)
            EndAndUnloadGame();
        else if (m_loaded)
            UnloadGame();
        g_roomExtents = tagKZRECT();
        DirtyRoomExtents();
        std::error_code ignored;
        if (!m_bundle.empty()) {
            LoadSave::SetBundleRoot(m_oldBundle.c_str());
            std::filesystem::remove_all(m_bundle, ignored);
        }
        FreeTextureResources();
        GLTest::TearDown();
    }

    // Loads the sections (JSON members after the header) as a game named after the test, in
    // the new format or the old one; the room extents cover the drawable.
    void Load(const std::string& sections, bool newFormat = true)
    {
        InitTextureResources();
        GR_D3D_Set_Texture_Interpolation(false);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string prefix = std::string("Res") + test->test_suite_name();
        m_save = UseTestSaveArea(prefix.c_str());
        m_bundle = EmptyFolderBeside(m_save, ".bundle");
        m_oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(m_bundle.c_str());
        const std::string name = prefix + test->name();
        const std::string json = R"({"header": {"projectName": ")" + name + R"(", "newFormat": )" +
                                 (newFormat ? "true" : "false") + "}" + (sections.empty() ? "" : ", " + sections) +
                                 "}";
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(json), out)) << out;
        m_loaded = true;
        m_save = GetSavePrePend();
        GR_D3D_Set_View_Area(0, 0, kHeadlessWidth, kHeadlessHeight, 0);
    }

    // Starts the run: the first room and its instances.
    void Begin()
    {
        Run_Start();
        m_started = true;
    }

    // The number a call answers (NaN for any other kind of result).
    static double Number(const char* name, const std::vector<KZRValue>& args = {})
    {
        KZRValue r = Call(name, args);
        const uint32_t kind = r.kind & KIND_MASK;
        return kind == KIND_NUMBER || kind == KIND_BOOL ? r.val : NAN;
    }
    // The text a call answers ("<kind>" for any other kind of result).
    static std::string Text(const char* name, const std::vector<KZRValue>& args = {})
    {
        return TextResult(Call(name, args));
    }

    bool m_loaded = false, m_started = false;
    std::string m_save, m_bundle, m_oldBundle;
};
