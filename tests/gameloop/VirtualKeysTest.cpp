// Virtual keys from options.ini, held with the mouse: pressed, held, released as keys; only the
// first 32 keys can be hit; the saved-game block and its refusals.
#include "InputGame.h"

#include "containers/Buffer.h"
#include "platform/IniFile.h"
#include "render/GraphicsInfo.h"
#include "rooms/RoomDraw.h"
#include "support/Values.h"

namespace {

// Keys 0 to 31 and 33: key 0 "A" at (10, 10) to (30, 30), key 1 "a" at (50, 10); key 32, "C",
// lies over key 0; the others are far away.
std::string Ini()
{
    std::string ini = "[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=34\nTEXTURE=keys.png\n";
    for (int i = 0; i < 34; ++i) {
        const int x = i == 0 || i == 32 ? 10 : i == 1 ? 50 : 1000;
        // The filler keys name a mouse button, so their key code stays 0. Key 33 shows that a
        // record past the first 32 is still read, though it cannot be hit.
        const char* key = i == 0 ? "A" : i == 1 ? "a" : i == 32 ? "C" : i == 33 ? "VK_ENTER" : "MB_LEFT";
        ini += "[IO_BUTTON_" + std::to_string(i) + "]\nX=" + std::to_string(x) + "\nY=10\nW=20\nH=20\nKEY=" + key +
               "\n";
    }
    return ini + "[IPAD_OPTIONS]\nCLICK_ON_TAP=1\n";
}

class VirtualKeys : public InputGame {
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before the game starts. The object logs hold, press and
        // release for 65, but only presses for 67 and 97, so a hit on key 32 would show up as a
        // press of 67.
        InputGame::SetUp();
        // options.ini is read while the game loads, before the input starts.
        Start(OneObjectGame(LoggingObject("obj_a", {{"keyboard", 65}, {"keypress", 65}, {"keyrelease", 65},
                                                    {"keypress", 67}, {"keypress", 97}})),
              [] {
                  IniFile ini;
                  ini.SetText(Ini().c_str());
                  IO_Setup(&ini);
              });
    }
};

TEST_F(VirtualKeys, OptionsIniDefinesHiddenKeys)
{
    ASSERT_NE(g_pVirtualKeys, nullptr);
    // The number is the size of the whole table, not the 34 keys in the file.
    EXPECT_EQ(g_NumSoftwareKeys, VIRTUAL_KEY_MAX);
    const SVirtualKeyDef& a = g_pVirtualKeys[0];
    // An exact comparison: a visible key would have another flag set as well.
    EXPECT_EQ(a.flags, VIRTUAL_KEY_IN_USE);
    // The edges are stored, not the size: X 10 plus W 20 gives 30.
    EXPECT_EQ(a.right, 30);
    EXPECT_EQ(a.bottom, 30);
    EXPECT_EQ(a.key, 65);
    EXPECT_EQ(g_pVirtualKeys[1].key, 97) << "KEY \"a\" is its character's byte";
    EXPECT_EQ(g_pVirtualKeys[33].key, 13);
    EXPECT_EQ(g_pVirtualKeys[2].key, 0);
    EXPECT_EQ(g_pVirtualKeys[2].button, 0) << "no BUTTON text";
    EXPECT_EQ(g_pVirtualKeys[34].flags, 0);
    EXPECT_STREQ(g_VirtualKeyTexture, "keys.png");
    EXPECT_EQ(g_ClickOnTap, 1);
}

TEST_F(VirtualKeys, AKeyHeldThreeStepsIsPressedThenHeldThenReleased)
{
    Button(SDL_BUTTON_LEFT, true, 15, 15);
    // The point (15, 15) lies in both key 0 and key 32. The first step runs the hold event, 5, as
    // well as the press event, 9.
    EXPECT_EQ(Step(), "obj_a event5.65 100001; obj_a event9.65 100001") << "no C: key 32 never reacts";
    EXPECT_TRUE(IO_Key_Pressed(65));
    EXPECT_FALSE(IO_Key_Down(65)) << "not held in its first step";
    EXPECT_EQ(Step(), "obj_a event5.65 100001");
    EXPECT_TRUE(IO_Key_Down(65));
    EXPECT_FALSE(IO_Key_Pressed(65));
    EXPECT_EQ(Step(), "obj_a event5.65 100001");
    Button(SDL_BUTTON_LEFT, false, 15, 15);
    // The release step runs only event 10. The hold event has already stopped.
    EXPECT_EQ(Step(), "obj_a event10.65 100001");
    EXPECT_EQ(Step(), "");

    Button(SDL_BUTTON_LEFT, true, 55, 15);
    // X 55 is inside key 1, which spans 50 to 70. Only a press handler exists for 97, so no hold
    // event is logged.
    EXPECT_EQ(Step(), "obj_a event9.97 100001");
    // The right edge is outside.
    Move(30, 15, SDL_BUTTON_LMASK);
    // The button goes up and down again at x 30 within one step. Key 0 covers 10 up to but not
    // including 30, so this new press hits nothing.
    Button(SDL_BUTTON_LEFT, false, 30, 15);
    Button(SDL_BUTTON_LEFT, true, 30, 15);
    EXPECT_EQ(Step(), "");
}

TEST_F(VirtualKeys, TheSavedBlockHoldsEveryRecordAndRefusesOthers)
{
    IBuffer whole(4, eBuffer_Format_Grow, 1);
    VirtualKeys_Serialise(&whole);
    // Eight bytes of version and count, then 128 records of 44 bytes: two 16-bit fields and ten
    // 32-bit ones. The alignment of 1 adds no padding.
    EXPECT_EQ(whole.m_Position, 8 + 128 * 44);

    // Builds a block whose announced count may differ from the records that follow. The caller
    // deletes it.
    auto block = [](int version, int count, int records) {
        auto* b = new IBuffer(4, eBuffer_Format_Grow, 1);
        KZRValue v = Num(version), n = Num(count), zero = Num(0), key = Num(66);
        b->Write(eBuffer_S32, &v);
        b->Write(eBuffer_S32, &n);
        for (int i = 0; i < records; ++i) {
            b->Write(eBuffer_S16, &zero);
            b->Write(eBuffer_S16, &zero);
            // All ten fields hold 66, so a record taken over by mistake would replace the 65
            // checked below.
            for (int f = 0; f < 10; ++f)
                b->Write(eBuffer_S32, &key);
        }
        // Reading starts at the current position, which the writes left at the end.
        b->Seek(0, 0);
        return b;
    };
    // The first block has version 850 and one full record; the second announces two records but
    // holds one.
    for (auto [version, count, records] : {std::tuple{850, 1, 1}, std::tuple{851, 2, 1}}) {
        IBuffer* b = block(version, count, records);
        EXPECT_FALSE(VirtualKeys_DeSerialise(b)) << version << " " << count;
        delete b;
        EXPECT_EQ(g_NumSoftwareKeys, VIRTUAL_KEY_MAX);
        EXPECT_EQ(g_pVirtualKeys[0].key, 65) << "the table is unchanged";
    }
    // The block written at the start is still good after the refusals, so this is a full round
    // trip.
    whole.Seek(0, 0);
    EXPECT_TRUE(VirtualKeys_DeSerialise(&whole));
    EXPECT_EQ(g_pVirtualKeys[1].key, 97);
}

TEST_F(VirtualKeys, VisibleKeysAreDrawnAsTwoTrianglesScaledFromTheGuiToTheWindow)
{
    EXPECT_EQ(VirtualKeys_VisibleCount(), 0) << "keys from options.ini start hidden";
    g_pVirtualKeys[0].flags |= VIRTUAL_KEY_VISIBLE;
    g_DeviceWidth = 400;
    g_DeviceHeight = 300;
    // Key 0 spans x 10 to 30 in a GUI 200 wide. On a window 400 wide x doubles to 20 and 60, while
    // y stays at 10 and 30.
    g_GUI_Width = 200; // the GUI is half the window's width; its height is the window's
    SVirtualKeyVertex v[12];
    // There is room for two keys, but only the visible one adds its six corners.
    ASSERT_EQ(VirtualKeys_Vertices(v, 12), 6);
    // Top left, top right, bottom right, then bottom right, bottom left, top left: the two
    // triangles share the diagonal.
    const float corners[6][2] = {{20, 10}, {60, 10}, {60, 30}, {60, 30}, {20, 30}, {20, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0.5f);
        EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);
    }
    // A key is written whole or not at all.
    EXPECT_EQ(VirtualKeys_Vertices(v, 5), 0) << "no room for a key's six corners";
    // These sizes are globals, so they are put back for the tests that follow.
    g_DeviceWidth = g_DeviceHeight = 0;
    g_GUI_Width = -1;
}

} // namespace
