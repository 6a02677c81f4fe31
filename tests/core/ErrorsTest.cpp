/*
 * Checks the error path from the formatted message to the printed report, the error window and the
 * end of the process. A fatal error exits, so those cases run in a child whose exit code and
 * output come back; the others run in place with errors suppressed or captured. The calls read and
 * write globals such as the abort flag and the next room, so a test that runs in place has to put
 * them back or leave that to the capture.
 */
#include "core/Errors.h"
#include "core/StackTrace.h"
#include "gameloop/Event.h"
#include "gameloop/Run.h"
#include "support/ChildProcess.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string HASHES(92, '#');
const std::string DASHES(92, '-');

// The running event and two compiled functions on the chain, then a fatal error.
void FailInsideAnEvent(int eventType, int eventNumber, const char* message)
{
    Current_Event_Type = eventType;
    Current_Event_Number = eventNumber;
    Current_Object = 3;
    // The report counts actions from 1, so index 0 prints as action number 1.
    Current_Action_Index = 0;
    // The entry made last heads the printed chain, and a line of -1 prints no line part.
    SKZStackTrace event("qsl_Object_obj_Canvas_Step_0", 12);
    SKZStackTrace script("qsl_Script_loadFrame", -1);
    KZError("%s", message);
}

TEST(Errors, FatalErrorPrintsTheReportAndExits)
{
    struct Case {
        const char* label;
        // The type picks the heading: 3 gives a step event, 100000 a time line with the number as
        // its step (40), and -1 the shader heading.
        int type, number;
        std::string heading;
    } cases[] = {
        {"step event", 3, 0, "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object <undefined>:\n\n\n"},
        {"timeline moment", 100000, 40, "FATAL ERROR in\naction number 1\nat time step40\nof time line <undefined>:\n\n\n"},
        {"shader", -1, 0, "FATAL ERROR in Vertex Shader compilation\n\nShaderName: \n\n\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] { FailInsideAnEvent(c.type, c.number, "index out of bounds 7"); });
        // The shader report ends its message with one more line break than the other two.
        std::string message = c.heading + "index out of bounds 7" + (c.type == -1 ? "\n" : "");
        std::string report = HASHES + "\n" + message + "\n" + HASHES + "\n" + DASHES + "\n" +
                             "called from - qsl_Script_loadFrame\n" +
                             "called from - qsl_Object_obj_Canvas_Step_0 (line 12)\n";
        EXPECT_EQ(r.exitCode, 1) << c.label;
        EXPECT_EQ(r.out, "ERROR!!! :: " + report + "\n") << c.label;
        // The error window: a rule, then the report with every line break as CR LF.
        EXPECT_EQ(r.err.rfind("Craftloom: \r\n" + std::string(43, '_') + "\r\n" + HASHES + "\r\n", 0), 0u) << c.label;
    }
}

TEST(Errors, MessageIsCutTo1023Bytes)
{
    ChildResult r = RunInChild([] { KZError("%s", std::string(2000, 'x').c_str()); });
    EXPECT_EQ(r.exitCode, 1);
    // The three line breaks end the heading and the hash rule comes next, so exactly 1023 of the
    // 2000 bytes got through.
    EXPECT_NE(r.out.find("\n\n\n" + std::string(1023, 'x') + "\n#"), std::string::npos);
}

TEST(Errors, FromThePlayerTheGameEndsInstead)
{
    ChildResult r = RunInChild([] {
        g_bLaunchedFromPlayer = true;
        KZError("recoverable");
        // Here the call returns, leaving -100 as the next room and the abort flag set.
        printf("after: room %d abort %d\n", New_Room, aborterror ? 1 : 0);
        KZError("second");
        printf("still running\n");
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("after: room -100 abort 1\n"), std::string::npos);
    EXPECT_EQ(r.out.find("second"), std::string::npos); // ignored once aborted
    EXPECT_NE(r.out.find("still running"), std::string::npos);
}

TEST(Errors, SuppressedErrorsOnlyRecordTheState)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        g_fSuppressErrors = true;
        // Cleared first, so that true can come from the call alone.
        Code_Error_Occured = false;
        KZError("quiet %d", 1);
        EXPECT_TRUE(Code_Error_Occured);
        EXPECT_FALSE(aborterror);
        EXPECT_FALSE(Display_Error_Occurred);
        g_fSuppressErrors = false;
        Code_Error_Occured = false;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Errors, CaptureKeepsTextsAndRestoresTheState)
{
    {
        KZErrorCapture errors;
        KZError("first %s", "error");
        EXPECT_STREQ(errors.Text(), "first error");
        // The true makes the error fatal: it sets the abort flag and room -400, where the player
        // case got -100.
        Error_Show("shown", true);
        EXPECT_STREQ(errors.Text(), "shown");
        EXPECT_TRUE(aborterror);
        EXPECT_EQ(New_Room, -400);
        EXPECT_STREQ(Display_Error_Message->m_thing, "shown");
        Error_Show("after the fatal one", false); // does nothing
        EXPECT_EQ(errors.Count(), 2);
    }
    EXPECT_FALSE(aborterror);
    EXPECT_FALSE(g_fSuppressErrors);
    EXPECT_FALSE(Code_Error_Occured);
    EXPECT_EQ(New_Room, -1);
}

TEST(Errors, ErrorWindowLayout)
{
    struct Case {
        const char* text;
        // Two line feeds in a row give one break and three give two, while an existing CR LF stays
        // a single break.
        const char* lines;
    } cases[] = {
        {"a\r\nb", "a\r\nb"},
        {"a\n\nb", "a\r\nb"},
        {"a\n\n\nb", "a\r\n\r\nb"},
        {"\tx", "       x"},
        {"last\n", "last\r\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ShowForm(c.text, true));
        std::string err = testing::internal::GetCapturedStderr();
        std::string expected = "\r\n" + std::string(43, '_') + "\r\n" + c.lines;
        EXPECT_EQ(std::string(ErrorForm.m_pText), expected) << c.text;
        EXPECT_EQ(err, "Craftloom: " + expected + "\n");
        EXPECT_TRUE(ErrorForm.m_canContinue);
    }
}

TEST(Errors, PrintfGoesToTheDebugConsole)
{
    testing::internal::CaptureStdout();
    KZprintf("%d%%%s", 5, std::string(2000, 'y').c_str());
    std::string out = testing::internal::GetCapturedStdout();
    // "5%" takes two bytes, which leaves 1021 of the 1023 for the text.
    EXPECT_EQ(out, "5%" + std::string(1021, 'y'));
}

} // namespace
