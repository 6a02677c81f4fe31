// Gives the running test a save area of its own, emptied, and returns its path (ending in '/').
#pragma once

#include "platform/LoadSave.h"
#include "platform/SupportFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string UseTestSaveArea(const char* prefix)
{
    // Without XDG_DATA_HOME from the test environment, stay inside the build tree.
    if (getenv("XDG_DATA_HOME") == nullptr || getenv("XDG_DATA_HOME")[0] != '/') {
        char exe[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        exe[n > 0 ? n : 0] = '\0';
        const std::string dir(exe);
        setenv("XDG_DATA_HOME", (dir.substr(0, dir.rfind('/')) + "/test-data-home").c_str(), 1);
    }
    const std::string name = std::string(prefix) + testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(LoadSave::SetGameName(name.c_str()));
    const std::string root = GetSavePrePend();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    EXPECT_TRUE(EnsureDirectoryIsCreated(root.c_str()));
    return root;
}

// An emptied folder beside the test's save area (root ends in '/'), named with suffix; its path
// ending in '/'.
inline std::string EmptyFolderBeside(const std::string& root, const char* suffix)
{
    const std::string folder = root.substr(0, root.size() - 1) + suffix + "/";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}
