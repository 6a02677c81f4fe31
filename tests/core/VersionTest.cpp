/*
 * Captures what the banner prints to standard output and looks for the runner version text.
 */
#include "core/Version.h"

#include <gtest/gtest.h>

TEST(Version, BannerNamesTheRunnerVersion)
{
    testing::internal::CaptureStdout();
    Version_PrintBanner();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Runner v1.0(49)[r32908]"), std::string::npos);
}
