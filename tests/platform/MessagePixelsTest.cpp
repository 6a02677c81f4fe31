// A message frame drawn on the headless context and read back: 1024 x 768 render pixels are
// projected onto the 64 x 64 drawable (16 x 12 to a pixel), so each sample below stands for the
// render pixel at its middle.
#include "platform/MessageWindow.h"

#include "render/Graphics.h"
#include "render/Primitives.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

namespace {

class MessagePixels : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        const float projection[16] = {2.0f / 1024, 0, 0, 0, 0, -2.0f / 768, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        Graphics::SetMatrix(eMatrix_Projection, projection);
    }
    void TearDown() override
    {
        exitMessageWindowMode();
        g_windowMessage = _windowMessage();
        FreeTextureResources();
        GLTest::TearDown();
    }
};

TEST_F(MessagePixels, GreyRectangleAndADarkButtonOutsideThePointer)
{
    g_windowMessage.button[1].text = "OK";
    enterMessageWindowMode(0);
    updateRenderMessageWindow(1024, 768);
    Graphics::Flush();
    const struct {
        const char* what;
        int x, y; // render pixels
        std::array<uint8_t, 4> rgba;
    } cases[] = {
        {"message background", 300, 210, {128, 128, 128, 255}},
        {"outside the message", 100, 100, {0, 0, 0, 255}},
        {"the button left of its text, pointer outside", 408, 546, {64, 64, 64, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPixel(c.x / 16, c.y / 12), c.rgba) << c.what;
}

} // namespace
