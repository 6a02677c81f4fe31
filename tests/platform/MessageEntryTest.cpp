// The dialogs' text entry in the window, on the headless context: typed text and keys arrive as
// SDL events through the shell's pump, the fields change, Enter and OK answer with the text,
// Escape, Cancel and a quit answer nothing; the asynchronous input and login complete their
// request records through the dialogs' answer paths, the password shown masked. Frames are drawn
// at a render size of 1024 x 768.
#include "platform/Dialogs.h"
#include "platform/MessageWindow.h"

#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"
#include "render/Graphics.h"
#include "support/GLTest.h"
#include "support/InputEvents.h"

#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<bool> s_answer; // the last entry's answer: OK or Cancel
std::string s_text;          // its string field then

void Done(bool ok)
{
    s_answer = ok;
    s_text = g_windowMessage.getStringText;
}

// One input step for the entry: text to type, or a key (an SDL scancode) pressed and released.
struct SInput {
    const char* text;
    SDL_Scancode key;
};

void Type(const std::vector<SInput>& inputs)
{
    for (const SInput& in : inputs) {
        if (in.text) {
            TestInputEvents::Text(in.text);
        } else {
            TestInputEvents::Key(in.key, true);
            TestInputEvents::Key(in.key, false);
        }
    }
    Platform_PumpEvents();
}

void Button(bool down, int x, int y)
{
    TestInputEvents::Button(SDL_BUTTON_LEFT, down, x, y);
    Platform_PumpEvents();
}

void Frame()
{
    g_GLView.updateEvents();
    updateRenderMessageWindow(1024, 768);
    Graphics::Flush();
}

// The request record of id (null when there is none).
HTTP_REQ_CONTEXT* Record(int id)
{
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext)
        if (r->m_ID == id)
            return r;
    return nullptr;
}

class MessageEntry : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        Run_Running = true;
        s_answer.reset();
        s_text.clear();
    }
    void TearDown() override
    {
        HttpRequests_Free();
        exitMessageWindowMode();
        g_windowMessage = _windowMessage();
        g_GLView.clearKeys();
        Dialog_ClearAnswers();
        Run_Running = false;
        FreeTextureResources();
        GLTest::TearDown();
    }
};

TEST_F(MessageEntry, KeysAndTextEditTheFieldUntilEnterOrEscape)
{
    const struct {
        const char* what;
        std::vector<SInput> inputs;
        std::optional<bool> answer;
        const char* text;
    } cases[] = {
        {"typing appends", {{"c", {}}, {"d\xC3\xA9", {}}}, std::nullopt, "abcd\xC3\xA9"},
        {"backspace takes a whole character", {{"\xC3\xA9", {}}, {nullptr, SDL_SCANCODE_BACKSPACE}}, std::nullopt, "ab"},
        {"backspace on an empty field",
         {{nullptr, SDL_SCANCODE_BACKSPACE}, {nullptr, SDL_SCANCODE_BACKSPACE}, {nullptr, SDL_SCANCODE_BACKSPACE}},
         std::nullopt, ""},
        {"enter answers OK with the text", {{"1", {}}, {nullptr, SDL_SCANCODE_RETURN}}, true, "ab1"},
        {"the keypad's enter too", {{nullptr, SDL_SCANCODE_KP_ENTER}}, true, "ab"},
        {"escape cancels", {{"x", {}}, {nullptr, SDL_SCANCODE_ESCAPE}}, false, "abx"},
    };
    for (const auto& c : cases) {
        s_answer.reset();
        Message_BeginEntry(MESSAGE_MODE_STRING, "Name?", "ab", nullptr, Done);
        ASSERT_TRUE(Message_EntryActive());
        EXPECT_TRUE(Run_Paused) << "the game waits";
        Type(c.inputs);
        EXPECT_EQ(s_answer, c.answer) << c.what;
        EXPECT_EQ(g_windowMessage.getStringText, c.text) << c.what;
        EXPECT_EQ(Message_EntryActive(), !c.answer.has_value()) << c.what;
        exitMessageWindowMode();
        EXPECT_FALSE(Run_Paused) << c.what;
    }
    // The keys the entry took never reach the game, not even their releases, nor does the text.
    Message_BeginEntry(MESSAGE_MODE_STRING, "Name?", "ab", nullptr, Done);
    Type({{nullptr, SDL_SCANCODE_BACKSPACE}, {nullptr, SDL_SCANCODE_TAB}, {"q", {}}});
    EXPECT_EQ(g_windowMessage.getStringText, "aq");
    for (int key : {8, 9})
        EXPECT_EQ(g_mac_keysDown[key] | g_mac_keysDownEdge[key] | g_mac_keysUpEdge[key], 0) << key;
    EXPECT_EQ(g_mac_IO_String[0], 0);
    // Once it is gone, they are the game's again.
    exitMessageWindowMode();
    Type({{nullptr, SDL_SCANCODE_TAB}});
    EXPECT_EQ(g_mac_keysUpEdge[9], 1);
}

TEST_F(MessageEntry, TheOkAndCancelButtonsAnswerAndAQuitCancels)
{
    // At 1024 x 768 the two buttons are (346, 536) and (516, 536), 160 x 20.
    const struct {
        const char* what;
        int x;
        std::optional<bool> answer;
    } cases[] = {{"OK", 400, true}, {"Cancel", 600, false}, {"beside the buttons", 300, std::nullopt}};
    for (const auto& c : cases) {
        s_answer.reset();
        Message_BeginEntry(MESSAGE_MODE_STRING, "Name?", "ab", nullptr, Done);
        Button(true, c.x, 546);
        Frame();
        EXPECT_FALSE(s_answer.has_value()) << c.what << ": held down";
        Button(false, c.x, 546);
        Frame();
        EXPECT_EQ(s_answer, c.answer) << c.what;
        exitMessageWindowMode();
    }
    s_answer.reset();
    Message_BeginEntry(MESSAGE_MODE_STRING, "Name?", "ab", nullptr, Done);
    abandonMessageWindowMode();
    EXPECT_EQ(s_answer, false) << "a quit or close request cancels";
    EXPECT_TRUE(Message_Abandoned());
}

TEST_F(MessageEntry, TheFrameShowsTheFieldOnTheMessageBackground)
{
    Message_BeginEntry(MESSAGE_MODE_STRING, "Name?", "", nullptr, Done);
    SMessageRect fields[2];
    ASSERT_EQ(Message_EntryFieldRects(g_windowMessage, getMesageWindowRect(g_windowMessage, 1024, 768), fields), 1);
    const SMessageRect& f = fields[0];
    EXPECT_GT(f.y, 242 + 10) << "below the prompt";
    EXPECT_LT(f.y + f.h, 536 - 10) << "above the buttons";
    // The drawable shows the 64 x 64 render pixels around the field's middle, one to one.
    const float left = f.x + f.w / 2 - 32, top = f.y + f.h / 2 - 32;
    const float projection[16] = {2.0f / 64, 0, 0, 0, 0, -2.0f / 64, 0, 0, 0, 0, 1, 0,
                                  -1 - 2 * left / 64, 1 + 2 * top / 64, 0, 1};
    Graphics::SetMatrix(eMatrix_Projection, projection);
    Frame();
    EXPECT_EQ(ReadPixel(32, 32), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the empty field";
    EXPECT_EQ(ReadPixel(32, 32 - (int)f.h), (std::array<uint8_t, 4>{128, 128, 128, 255})) << "the background above";
}

TEST_F(MessageEntry, AnAsynchronousInputIsAnsweredInTheWindow)
{
    const int id = InputQuery::InputAsync("Game", "How many?", "7");
    ASSERT_TRUE(Message_EntryActive());
    EXPECT_EQ(g_windowMessage.message, "How many?");
    EXPECT_EQ(g_windowMessage.getStringText, "7");
    Type({{nullptr, SDL_SCANCODE_BACKSPACE}, {"12", {}}});
    Frame();
    EXPECT_NE(Record(id)->m_State, HTTP_STATE_COMPLETE) << "not answered yet";
    Type({{nullptr, SDL_SCANCODE_RETURN}});
    const HTTP_REQ_CONTEXT* r = Record(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_State, HTTP_STATE_COMPLETE);
    EXPECT_EQ(r->m_HttpStatus, 1);
    EXPECT_STREQ((const char*)r->m_pBuffer, "12");
    EXPECT_EQ(g_idDialog, -1);
    EXPECT_FALSE(Message_EntryActive());
    EXPECT_FALSE(Run_Paused);

    // The next one waits until this one's event has been raised.
    const int waiting = InputQuery::InputAsync("Game", "Next?", "x");
    EXPECT_FALSE(Message_EntryActive());
    EXPECT_NE(g_idDialog, waiting);
    HttpRequests_Free();

    // Escape answers the empty text with status 0; a scripted answer takes the entry down.
    const int cancelled = InputQuery::InputAsync("Game", "Again?", "x");
    Type({{nullptr, SDL_SCANCODE_ESCAPE}});
    EXPECT_EQ(Record(cancelled)->m_HttpStatus, 0);
    EXPECT_STREQ((const char*)Record(cancelled)->m_pBuffer, "");
    HttpRequests_Free();
    const int scripted = InputQuery::InputAsync("Game", "Scripted?", "x");
    ASSERT_TRUE(Message_EntryActive());
    Dialog_QueueAnswer("5");
    EXPECT_FALSE(Message_EntryActive());
    EXPECT_STREQ((const char*)Record(scripted)->m_pBuffer, "5");
}

TEST_F(MessageEntry, ALoginShowsThePasswordMaskedAndAnswersBothFields)
{
    const int id = InputQuery::LoginASync("ann", "pw");
    ASSERT_TRUE(Message_EntryActive());
    EXPECT_EQ(g_windowMessage.messageMode, MESSAGE_MODE_LOGIN);
    EXPECT_EQ(Message_EntryFieldText(g_windowMessage, 0), "ann");
    EXPECT_EQ(Message_EntryFieldText(g_windowMessage, 1), "**");
    // Tab moves to the password; a press in the user name field moves back.
    Type({{nullptr, SDL_SCANCODE_TAB}, {"x\xC3\xA9", {}}});
    EXPECT_EQ(g_windowMessage.getPasswordText, "pwx\xC3\xA9");
    EXPECT_EQ(Message_EntryFieldText(g_windowMessage, 1), "****") << "one mark a character";
    SMessageRect fields[2];
    ASSERT_EQ(Message_EntryFieldRects(g_windowMessage, getMesageWindowRect(g_windowMessage, 1024, 768), fields), 2);
    Button(true, (int)fields[0].x + 10, (int)fields[0].y + 10);
    Frame();
    Button(false, (int)fields[0].x + 10, (int)fields[0].y + 10);
    Frame();
    Type({{nullptr, SDL_SCANCODE_BACKSPACE}, {nullptr, SDL_SCANCODE_RETURN}});
    const HTTP_REQ_CONTEXT* r = Record(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_State, HTTP_STATE_COMPLETE);
    EXPECT_EQ(r->m_HttpStatus, 3) << "a two-letter user name";
    ASSERT_EQ(r->m_BufferSize, 9);
    EXPECT_EQ(std::string((const char*)r->m_pBuffer, 9), std::string("an\0pwx\xC3\xA9\0", 9));
    EXPECT_FALSE(Message_EntryActive());
}

} // namespace
