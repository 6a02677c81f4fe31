// Dialogs for scripts. Message and question texts are the text form of any value, with the
// old format's '#' line breaks; prompts are plain strings. The modal dialogs block the main
// thread until answered, serving the debugger link meanwhile, and clear the input state after;
// the asynchronous ones answer with a request id and later raise a dialog async event. The
// settings this platform does not support, the menus and the colour and folder pickers only
// write a line on the debug console.

#include "gameplay/DialogFunctions.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "containers/functions/FunctionFamily.h"
#include "containers/functions/StringEdit.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Support.h"
#include "gameplay/DialogSupport.h"
#include "platform/Dialogs.h"
#include "platform/IO.h"
#include "platform/Whitelist.h"
#include "rooms/GraphicsWindow.h"
#include "vm/DebuggerLink.h"

#include <cstdlib>
#include <iterator>

namespace {

// Writes a line on the debug console and clears the input state: what a dialog this platform
// does not have does instead.
void NotSupported(const char* line)
{
    dbg_csol->Output("%s", line);
    IO_Clear();
}

// ---- Messages and questions ----

void F_ShowMessage(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    {
        CModalDialog modal;
        ShowMessage(text.get());
    }
    IO_Clear();
}

void F_ShowQuestion(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    bool yes;
    {
        CModalDialog modal;
        yes = InputQuery::Question(g_pWindowCaption, text.get());
    }
    Result_SetReal(result, yes ? 1 : 0);
    IO_Clear();
}

void F_ShowMessageASync(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    Result_SetReal(result, InputQuery::ShowMessageASync(g_pWindowCaption, text.get()));
    IO_Clear();
}

void F_ShowQuestionASync(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText text(&args[0]);
    Result_SetReal(result, InputQuery::QuestionAsync(g_pWindowCaption, text.get()));
    IO_Clear();
}

void F_ShowError(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Error_Show_Action(Arg_Text(args, 0), KZGetBool(args, 1));
}

void F_ShowInfo(RValue&, CInstance*, CInstance*, int, RValue*) { NotSupported("show_info(str) not supported\n"); }

void F_LoadInfo(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("load_info(str) not supported\n");
    Result_SetReal(result, 0);
}

// ---- The in-window message ----

void F_ShowMessageExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int answer = Message_ShowMessage(Arg_Text(args, 0), Arg_Text(args, 1), Arg_Text(args, 2), Arg_Text(args, 3));
    Result_SetReal(result, answer);
    IO_Clear();
}

void F_MessageBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    Message_SetBackground(Background_Data(KZGetInt32(args, 0)));
}

void F_MessageButton(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (CSprite* sprite = Sprite_Data(KZGetInt32(args, 0)))
        Message_SetButtonSprite(sprite);
}

// A message setting this platform does not have: one line on the debug console.
template <const char* Line>
void F_MessageSetting(RValue&, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("%s", Line);
}

// NOTE: the texts are the runner's own, spelling included.
constexpr char MESSAGE_ALPHA[] = "message_alpha(alpha) not impleneted\n";
constexpr char MESSAGE_TEXT_FONT[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char MESSAGE_BUTTON_FONT[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char MESSAGE_INPUT_FONT[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char MESSAGE_MOUSE_COLOR[] = "message_mouse_color(col) not impleneted\n";
constexpr char MESSAGE_INPUT_COLOR[] = "message_input_color(col) not impleneted\n";
constexpr char MESSAGE_POSITION[] = "message_position(x,y) not impleneted\n";
constexpr char MESSAGE_SIZE[] = "message_size(w,h)not impleneted\n";
constexpr char MESSAGE_CAPTION[] = "message_caption(show,str) not impleneted\n";

// ---- Menus ----

void F_ShowMenu(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, 0);
    NotSupported("show_menu(str,default) not implemented.\n");
}

void F_ShowMenuPos(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, 0);
    NotSupported("show_menu_pos(X,Y,str,default) not implemented.\n");
}

// ---- Input ----

// The modal input of prompt (argument 0) with the default (argument 1); the answer (a
// memory-manager text) or null when cancelled.
char* AskInput(RValue* args)
{
    CDialogText defaultText(&args[1]);
    char* answer = nullptr;
    CModalDialog modal;
    InputQuery::Input(g_pWindowCaption, Arg_Text(args, 0), defaultText.get(), &answer);
    return answer;
}

// The answer's leading number (0 when it has none); no result when cancelled.
void F_GetInteger(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    if (char* answer = AskInput(args)) {
        Result_SetReal(result, strtod(answer, nullptr));
        MemoryManager::Free(answer);
    }
    IO_Clear();
}

// The answer; the empty string when cancelled.
void F_GetString(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    char* answer = AskInput(args);
    KZCreateString(&result, answer ? answer : "");
    MemoryManager::Free(answer);
    IO_Clear();
}

void F_GetInputAsync(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CDialogText defaultText(&args[1]);
    Result_SetReal(result, InputQuery::InputAsync(g_pWindowCaption, Arg_Text(args, 0), defaultText.get()));
}

void F_GetLoginAsync(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, InputQuery::LoginASync(Arg_Text(args, 0), Arg_Text(args, 1)));
}

void F_GetColor(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, 0);
    NotSupported("get_color(def) is not implemented\n");
}

// ---- File and folder pickers ----

typedef const char* (*TFilePicker)(const char* filter, const char* fileName, const char* folder, const char* caption);

// The picked path, whitelisted for the file layer (open pickers in the open list, save
// pickers in the save list); the empty string when none was picked.
void PickFile(RValue& result, TFilePicker picker, KZWhitelistFilename** list, RValue* args, bool ext)
{
    const char* path = picker(Arg_Text(args, 0), Arg_Text(args, 1), ext ? Arg_Text(args, 2) : "",
                              ext ? Arg_Text(args, 3) : "");
    if (path)
        AddToWhiteList(list, path, false);
    KZCreateString(&result, path ? path : "");
    IO_Clear();
}

void F_GetOpenFileName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PickFile(result, KZGetOpenFileName, &g_pLoadWhitelist, args, false);
}

void F_GetSaveFileName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PickFile(result, KZGetSaveFileName, &g_pSaveWhitelist, args, false);
}

void F_GetOpenFileNameExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PickFile(result, KZGetOpenFileName, &g_pLoadWhitelist, args, true);
}

void F_GetSaveFileNameExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    PickFile(result, KZGetSaveFileName, &g_pSaveWhitelist, args, true);
}

void F_GetDirectory(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZCreateString(&result, "");
    NotSupported("get_directory(dname) not implemented.\n");
}

void F_GetDirectoryAlt(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZCreateString(&result, "");
    NotSupported("get_directory_alt(capt,root) not implemented.\n");
}

const SFunctionEntry s_dialogFunctions[] = {
    {"show_message", F_ShowMessage, 1},
    {"show_question", F_ShowQuestion, 1},
    {"show_message_async", F_ShowMessageASync, 1},
    {"show_question_async", F_ShowQuestionASync, 1},
    {"show_error", F_ShowError, 2},
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
};

const SFunctionEntry s_messageFunctions[] = {
    {"show_message_ext", F_ShowMessageExt, 4},
    {"message_background", F_MessageBackground, 1},
    {"message_button", F_MessageButton, 1},
    {"message_alpha", F_MessageSetting<MESSAGE_ALPHA>, 1},
    {"message_text_font", F_MessageSetting<MESSAGE_TEXT_FONT>, 4},
    {"message_button_font", F_MessageSetting<MESSAGE_BUTTON_FONT>, 4},
    {"message_input_font", F_MessageSetting<MESSAGE_INPUT_FONT>, 4},
    {"message_mouse_color", F_MessageSetting<MESSAGE_MOUSE_COLOR>, 1},
    {"message_input_color", F_MessageSetting<MESSAGE_INPUT_COLOR>, 1},
    {"message_position", F_MessageSetting<MESSAGE_POSITION>, 2},
    {"message_size", F_MessageSetting<MESSAGE_SIZE>, 2},
    {"message_caption", F_MessageSetting<MESSAGE_CAPTION>, 2},
    {"show_menu", F_ShowMenu, 2},
    {"show_menu_pos", F_ShowMenuPos, 4},
    {"get_integer", F_GetInteger, 2},
    {"get_integer_async", F_GetInputAsync, 2},
    {"get_string", F_GetString, 2},
    {"get_string_async", F_GetInputAsync, 2},
    {"get_login_async", F_GetLoginAsync, 2},
    {"get_color", F_GetColor, 1},
    {"get_open_filename", F_GetOpenFileName, 2},
    {"get_save_filename", F_GetSaveFileName, 2},
    {"get_open_filename_ext", F_GetOpenFileNameExt, 4},
    {"get_save_filename_ext", F_GetSaveFileNameExt, 4},
    {"get_directory", F_GetDirectory, 1},
    {"get_directory_alt", F_GetDirectoryAlt, 2},
};

} // namespace

void AddDialogFunctions() { Family_Register(s_dialogFunctions, std::size(s_dialogFunctions)); }

void AddMessageFunctions() { Family_Register(s_messageFunctions, std::size(s_messageFunctions)); }
