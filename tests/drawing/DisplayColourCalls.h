// The display, window and colour groups registered for each test and called through the
// function table as compiled code calls them; the drawing tests run them in an open frame of
// the process's headless context (64 x 64, room pixels on drawable pixels).
#pragma once

#include "containers/MathCall.h"
#include "core/Functions.h"
#include "drawing/functions/GraphicFunctions.h"
#include "platform/headless/HeadlessWindow.h"
#include "render/DisplayFrame.h"
#include "render/Primitives.h"
#include "rooms/GraphicsWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

inline void RegisterDisplayColourGroups()
{
    InitDisplayFunctions();
    InitColourFunctions();
    InitDisplayAAFunctions();
}

// The number a call answers (NaN for any other kind of result).
inline double Ask(const char* name, const std::vector<KZRValue>& args = {})
{
    KZRValue r = Call(name, args);
    return (r.kind & KIND_MASK) == KIND_NUMBER ? r.val : NAN;
}

// Without a frame: the groups registered, the headless window record and displays forgotten.
class DisplayColourCalls : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterDisplayColourGroups();
        HeadlessWindow_Reset();
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        HeadlessWindow_Reset();
    }
};

// In an open frame whose drawing region is the whole drawable.
class DisplayColourFrame : public DisplayFrame {
protected:
    void SetUp() override
    {
        DisplayFrame::SetUp();
        RegisterDisplayColourGroups();
        INITIALIZE_Graphics_Draw(); // the circle tables, as start-up makes them
        wind_regionwidth = kHeadlessWidth;
        wind_regionheight = kHeadlessHeight;
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        DisplayFrame::TearDown();
    }
};
