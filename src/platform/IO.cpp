// The engine's keyboard and mouse state. At the start of each step the per-step flags are
// cleared and the state is taken again, live from the OpenGL view's record (then the gamepads
// and the virtual keys add theirs) or from the playback file; the accessors that scripts, the
// built-in variables and the input events read all work on these arrays.

#include "platform/IO.h"

#include "core/Console.h"
#include "core/Utf8.h"
#include "platform/IniFile.h"
#include "platform/StartOptions.h"

#include <cstring>

uint16_t _IO_LastChar = 0;
uint16_t _IO_InputString[IO_STRING_UNITS];
int32_t _IO_LastKey = 0;
int32_t _IO_CurrentKey = 0;
uint8_t _IO_KeyDown[256];
uint8_t _IO_KeyReleased[256];
uint8_t _IO_KeyPressed[256];
int32_t _IO_LastButton[IO_MAX_POINTERS];
int32_t _IO_CurrentButton[IO_MAX_POINTERS];
uint8_t _IO_ButtonDown[IO_MAX_POINTERS * IO_MAX_BUTTONS];
uint8_t _IO_ButtonReleased[IO_MAX_POINTERS * IO_MAX_BUTTONS];
uint8_t _IO_ButtonPressed[IO_MAX_POINTERS * IO_MAX_BUTTONS];
uint8_t _IO_WheelUp[IO_MAX_POINTERS];
uint8_t _IO_WheelDown[IO_MAX_POINTERS];
int32_t _IO_KeyMap[256];
int g_IO_String_Curr = 0;
int g_MouseX = 0;
int g_MouseY = 0;
uint8_t g_MouseWheelUp = 0;
uint8_t g_MouseWheelDown = 0;
int g_DoMouseButton[IO_MAX_POINTERS];
int g_DoMouseButton_Last = 0;
int g_MousePosX[IO_MAX_POINTERS];
int g_MousePosY[IO_MAX_POINTERS];
SInputEvent g_InputEvents[IO_MAX_INPUT_EVENTS];
int g_IOFrameCount = 0;
FILE* g_hIOFile = nullptr;
uint8_t g_IO_MousePos[8];
int g_ProfileFrameRequested = 0;
int g_ClickOnTap = 0;

namespace {

bool IsKey(int key) { return key >= 0 && key < 256; }
bool IsDevice(int device) { return device >= 0 && device < IO_MAX_POINTERS; }
bool IsButton(int button) { return button >= 1 && button <= IO_MAX_BUTTONS; }
int ButtonAt(int button, int device) { return device * IO_MAX_BUTTONS + button - 1; }

// The keymap maps every key to itself until a script changes it (also before IO_Init).
struct SIdentityKeymap {
    SIdentityKeymap() { IO_Keymap_Clear(); }
} s_identityKeymap;

void OpenRecordFile()
{
    if (g_hIOFile) {
        fclose(g_hIOFile);
        g_hIOFile = nullptr;
    }
    if (!(g_IO_Record || g_IO_Playback) || !g_pIO_RecordFileName)
        return;
    if (g_IO_Playback) {
        // Playback wins: the file is replayed and nothing is written.
        g_hIOFile = fopen(g_pIO_RecordFileName, "rb");
        g_IO_Record = false;
    } else {
        g_hIOFile = fopen(g_pIO_RecordFileName, "w+b");
    }
    if (g_hIOFile)
        setvbuf(g_hIOFile, nullptr, _IONBF, 0);
}

} // namespace

void IO_Init()
{
    memset(g_InputEvents, 0, sizeof g_InputEvents);
    IO_Clear();
    IO_Keymap_Clear();
    OpenRecordFile();
    // NOTE: the keys that options.ini defined while the game loaded stay.
    if (!g_pVirtualKeys)
        VirtualKeys_Create(VIRTUAL_KEY_MAX);
}

void IO_Quit()
{
    GamepadQuitM();
    if (g_hIOFile) {
        fclose(g_hIOFile);
        g_hIOFile = nullptr;
    }
    VirtualKeys_Free();
}

void IO_Start_Step()
{
    ++g_IOFrameCount;
    memset(_IO_KeyPressed, 0, sizeof _IO_KeyPressed);
    memset(_IO_KeyReleased, 0, sizeof _IO_KeyReleased);
    memset(_IO_ButtonPressed, 0, sizeof _IO_ButtonPressed);
    memset(_IO_ButtonReleased, 0, sizeof _IO_ButtonReleased);
    memset(_IO_WheelUp, 0, sizeof _IO_WheelUp);
    memset(_IO_WheelDown, 0, sizeof _IO_WheelDown);
    if (g_IO_Playback)
        IO_Playback_Update();
    else
        IO_Update();
    if (g_IO_Record)
        IO_Record();
}

void IO_Update()
{
    IO_UpdateM();
    GamepadUpdateM();
    ProcessVirtualKeys();
}

void IO_UpdateM()
{
    g_MousePosX[0] = g_MouseX;
    g_MousePosY[0] = g_MouseY;

    const int mask = g_DoMouseButton[0];
    for (int button = 1; button <= 2; ++button) {
        const int bit = 1 << (button - 1);
        const bool now = (mask & bit) != 0;
        const bool changed = now != ((g_DoMouseButton_Last & bit) != 0);
        const int at = ButtonAt(button, 0);
        _IO_ButtonDown[at] = now;
        // A click between two steps leaves the mask as it was, but its edges were recorded.
        if ((changed && now) || (g_mac_buttonsDownEdge & bit)) {
            _IO_ButtonPressed[at] = 1;
            _IO_LastButton[0] = button;
        }
        if ((changed && !now) || (g_mac_buttonsUpEdge & bit))
            _IO_ButtonReleased[at] = 1;
    }
    // mouse_button: the button held now (the right one when both are).
    _IO_CurrentButton[0] = (mask & 2) ? 2 : (mask & 1) ? 1 : 0;
    g_mac_buttonsDownEdge = g_mac_buttonsUpEdge = 0;

    // Both wheel directions within one step report up only.
    _IO_WheelUp[0] = g_MouseWheelUp;
    _IO_WheelDown[0] = g_MouseWheelUp == 0 && g_MouseWheelDown != 0;
    g_MouseWheelUp = g_MouseWheelDown = 0;

    memcpy(_IO_InputString, g_mac_IO_String, sizeof _IO_InputString);
    _IO_LastChar = (uint16_t)g_mac_lastchar;
    g_DoMouseButton_Last = mask;
    _IO_CurrentKey = g_mac_curkey;
    _IO_LastKey = g_mac_lastkey;

    memcpy(_IO_KeyDown, g_mac_keysDown, sizeof _IO_KeyDown);
    memcpy(_IO_KeyPressed, g_mac_keysDownEdge, sizeof _IO_KeyPressed);
    memcpy(_IO_KeyReleased, g_mac_keysUpEdge, sizeof _IO_KeyReleased);
    memset(g_mac_keysDownEdge, 0, sizeof g_mac_keysDownEdge);
    memset(g_mac_keysUpEdge, 0, sizeof g_mac_keysUpEdge);
}

void IO_Clear()
{
    IO_String_Clear();
    IO_Key_Clear_All();
    IO_Button_Clear_All(0);
}

void IO_Key_Clear_All()
{
    _IO_LastKey = _IO_CurrentKey = 0;
    _IO_LastChar = 0;
    g_mac_lastkey = g_mac_curkey = 0;
    memset(_IO_KeyDown, 0, sizeof _IO_KeyDown);
    memset(_IO_KeyPressed, 0, sizeof _IO_KeyPressed);
    memset(_IO_KeyReleased, 0, sizeof _IO_KeyReleased);
}

void IO_Button_Clear_All(int device)
{
    if (!IsDevice(device))
        return;
    _IO_LastButton[device] = _IO_CurrentButton[device] = 0;
    for (int button = 1; button <= IO_MAX_BUTTONS; ++button)
        IO_Button_Clear(button, device);
    _IO_WheelUp[device] = _IO_WheelDown[device] = 0;
}

void IO_String_Clear() { IO_String_Set(nullptr); }

bool IO_Key_Down(int key) { return IsKey(key) && _IO_KeyDown[key]; }
bool IO_Key_Pressed(int key) { return IsKey(key) && _IO_KeyPressed[key]; }
bool IO_Key_Released(int key) { return IsKey(key) && _IO_KeyReleased[key]; }

void IO_Key_Clear(int key)
{
    if (IsKey(key))
        _IO_KeyDown[key] = _IO_KeyPressed[key] = _IO_KeyReleased[key] = 0;
}

int32_t IO_Key_Last_Get() { return _IO_LastKey; }
int32_t IO_Key_Current_Get() { return _IO_CurrentKey; }

void IO_Key_Last_Set(int key)
{
    _IO_LastKey = key;
    g_mac_lastkey = key;
    g_mac_curkey = 0;
}

void IO_Key_Current_Set(int key)
{
    // The view's current key stays: the next step's copy replaces this value.
    if (IsKey(key))
        _IO_CurrentKey = key;
}

uint32_t IO_Char_Last_Get() { return _IO_LastChar; }

void IO_Char_Last_Set(char c)
{
    // NOTE: the byte is taken unsigned; sign-extending it would make a byte of 0x80 or more a
    // character near 0xFFFF.
    _IO_LastChar = (unsigned char)c;
    g_mac_lastchar = (unsigned char)c;
}

const char* IO_String_Get()
{
    // Up to 1,024 units of at most 3 bytes each, and the terminator.
    static char text[IO_STRING_UNITS * 3 - 2];
    char* cursor = text;
    for (int i = 0; i < IO_STRING_UNITS - 1 && _IO_InputString[i]; ++i)
        utf8_add_char(&cursor, _IO_InputString[i]);
    *cursor = '\0';
    return text;
}

void IO_String_Set(const char* text)
{
    int count = 0;
    if (text) {
        const char* cursor = text;
        while (count < IO_STRING_UNITS - 1) {
            uint32_t c = utf8_extract_char(&cursor);
            if (!c)
                break;
            _IO_InputString[count++] = (uint16_t)c;
        }
    }
    _IO_InputString[count] = 0;
    g_IO_String_Curr = count;
    memcpy(g_mac_IO_String, _IO_InputString, sizeof g_mac_IO_String);
}

bool IO_Button_Down(int button, int device)
{
    return IsButton(button) && IsDevice(device) && _IO_ButtonDown[ButtonAt(button, device)];
}

bool IO_Button_Pressed(int button, int device)
{
    return IsButton(button) && IsDevice(device) && _IO_ButtonPressed[ButtonAt(button, device)];
}

bool IO_Button_Released(int button, int device)
{
    return IsButton(button) && IsDevice(device) && _IO_ButtonReleased[ButtonAt(button, device)];
}

void IO_Button_Clear(int button, int device)
{
    if (!IsButton(button) || !IsDevice(device))
        return;
    const int at = ButtonAt(button, device);
    _IO_ButtonDown[at] = _IO_ButtonReleased[at] = _IO_ButtonPressed[at] = 0;
}

int32_t IO_Button_Last_Get(int device) { return IsDevice(device) ? _IO_LastButton[device] : 0; }
int32_t IO_Button_Current_Get(int device) { return IsDevice(device) ? _IO_CurrentButton[device] : 0; }

void IO_Button_Last_Set(int button, int device)
{
    if (IsDevice(device) && IsButton(button))
        _IO_LastButton[device] = button;
}

void IO_Button_Current_Set(int button, int device)
{
    if (IsDevice(device) && IsButton(button))
        _IO_CurrentButton[device] = button;
}

bool IO_Wheel_Up(int device) { return IsDevice(device) && _IO_WheelUp[device]; }
bool IO_Wheel_Down(int device) { return IsDevice(device) && _IO_WheelDown[device]; }

int IO_Keymap_Get(int key) { return IsKey(key) ? _IO_KeyMap[key] : key; }

void IO_Keymap_Set(int key, int value)
{
    if (IsKey(key))
        _IO_KeyMap[key] = value;
}

void IO_Keymap_Clear()
{
    for (int k = 0; k < 256; ++k)
        _IO_KeyMap[k] = k;
}

int cIO_Keymap_Get(int key) { return IO_Keymap_Get(key); }

void IO_SetupM(IniFile* ini) { g_ClickOnTap = ini ? ini->ReadInt("IPAD_OPTIONS", "CLICK_ON_TAP", 0) : 0; }

void ProfileFrameRequest(int previous, int current)
{
    if (previous == 0 && current != 0)
        g_ProfileFrameRequested = 1;
}

void VMFlipRequest(int previous, int current)
{
    if (previous != 0 || current == 0)
        return;
    dbg_csol->Output(g_fVMUse ? "VM DISABLED\n" : "VM ENABLED\n");
    g_fVMUse = !g_fVMUse;
}
