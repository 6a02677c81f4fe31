// A file layer of its own for each test: an emptied save area and an emptied bundle folder
// beside it, the bundle folder being the working directory as when a game runs from it. The
// roots are put back afterwards.
#pragma once

#include "core/BuiltinVariables.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "platform/Whitelist.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class FileLayer : public testing::Test {
protected:
    void SetUp() override
    {
        m_save = UseTestSaveArea("file_");
        m_bundle = EmptyFolderBeside(m_save, ".bundle");
        m_oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(m_bundle.c_str());
        SetWorkingDirectoryText(m_bundle.c_str());
    }
    void TearDown() override
    {
        // Entries the test added to the save whitelist go again.
        while (g_pSaveWhitelist != m_whitelist) {
            KZWhitelistFilename* next = g_pSaveWhitelist->m_pNext;
            MemoryManager::Free(g_pSaveWhitelist->m_pName);
            MemoryManager::Free(g_pSaveWhitelist);
            g_pSaveWhitelist = next;
        }
        SetWorkingDirectoryText(nullptr);
        LoadSave::SetBundleRoot(m_oldBundle.c_str());
    }

    static void SetWorkingDirectoryText(const char* folder)
    {
        MemoryManager::Free(g_pWorkingDirectory);
        g_pWorkingDirectory = folder ? KZStrDup(folder) : nullptr;
    }
    // Writes a file at a real path.
    static void Put(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The bytes of a real path ("<missing>" when it cannot be read).
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "<missing>";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The mapped paths of a name ("" when it maps nowhere).
    static std::string SavePath(const char* name)
    {
        char out[2048];
        LoadSave::_GetSaveFileName(out, sizeof out, name);
        return out;
    }
    static std::string BundlePath(const char* name)
    {
        char out[2048];
        LoadSave::_GetBundleFileName(out, sizeof out, name);
        return out;
    }

    std::string m_save;   // the save prefix
    std::string m_bundle; // the file prefix and working directory
    std::string m_oldBundle;
    KZWhitelistFilename* m_whitelist = g_pSaveWhitelist;
};
