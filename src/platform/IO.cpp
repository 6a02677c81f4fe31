// Keyboard, mouse and typed-text state.
// TODO: placeholder until input exists; nothing feeds it, the built-in variables read and
// write it.

#include "platform/IO.h"

#include "core/MemoryManager.h"

int g_MousePosX[IO_MAX_POINTERS];
int g_MousePosY[IO_MAX_POINTERS];

namespace {

int32_t s_buttonCurrent[IO_MAX_POINTERS];
int32_t s_buttonLast[IO_MAX_POINTERS];
int32_t s_keyCurrent = 0;
int32_t s_keyLast = 0;
uint32_t s_charLast = 0;
char* s_string = nullptr;

bool IsDevice(int device) { return device >= 0 && device < IO_MAX_POINTERS; }

} // namespace

void IO_Clear()
{
    for (int i = 0; i < IO_MAX_POINTERS; ++i)
        s_buttonCurrent[i] = s_buttonLast[i] = 0;
    s_keyCurrent = s_keyLast = 0;
    s_charLast = 0;
    IO_String_Set(nullptr);
}

int32_t IO_Button_Current_Get(int device) { return IsDevice(device) ? s_buttonCurrent[device] : 0; }
int32_t IO_Button_Last_Get(int device) { return IsDevice(device) ? s_buttonLast[device] : 0; }

void IO_Button_Current_Set(int button, int device)
{
    if (IsDevice(device))
        s_buttonCurrent[device] = button;
}

void IO_Button_Last_Set(int button, int device)
{
    if (IsDevice(device))
        s_buttonLast[device] = button;
}

int32_t IO_Key_Current_Get() { return s_keyCurrent; }
int32_t IO_Key_Last_Get() { return s_keyLast; }
void IO_Key_Current_Set(int key) { s_keyCurrent = key; }
void IO_Key_Last_Set(int key) { s_keyLast = key; }

uint32_t IO_Char_Last_Get() { return s_charLast; }
void IO_Char_Last_Set(char c) { s_charLast = (unsigned char)c; }

const char* IO_String_Get() { return s_string ? s_string : ""; }

void IO_String_Set(const char* text)
{
    char* copy = text ? KZStrDup(text) : nullptr;
    MemoryManager::Free(s_string);
    s_string = copy;
}

void IO_Init() {}

void IO_Quit() {}

void IO_Setup(IniFile*) {}
