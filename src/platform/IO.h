// The engine's keyboard and mouse state for one step: keys and buttons held, gone down and gone
// up, the wheel, the pointer per device, the last and current key, the last character, the
// typed text and the keymap. Each step starts from a fresh copy of the OpenGL view's record (or
// a record file in playback), then the gamepads and the virtual keys; each step can be written
// to a record file.
#pragma once

#include "platform/GamePad.h"
#include "platform/OpenGLView.h"
#include "platform/VirtualKeys.h"

#include <cstdint>
#include <cstdio>

class IniFile;

// Devices: 0 is the mouse.
constexpr int IO_MAX_POINTERS = 10;
// Buttons per device: 1 left, 2 right, 3 middle.
constexpr int IO_MAX_BUTTONS = 3;
// Pointer event records.
constexpr int IO_MAX_INPUT_EVENTS = 128;
// Bytes of one step in a record file.
constexpr int IO_RECORD_SIZE = 3034;

// One pointer event record: a kind with the top bit set is a live pointer (0x80000002 held,
// 0x80000003 newly pressed); record 0 is the mouse, written by the view.
struct SInputEvent {
    uint32_t kind;
    int32_t x, y;
    int32_t data[2];
};

// The step's state (see the accessors below for reading it).
extern uint16_t _IO_LastChar;
extern uint16_t _IO_InputString[IO_STRING_UNITS];
extern int32_t _IO_LastKey;
extern int32_t _IO_CurrentKey;
extern uint8_t _IO_KeyDown[256];
extern uint8_t _IO_KeyReleased[256];
extern uint8_t _IO_KeyPressed[256];
extern int32_t _IO_LastButton[IO_MAX_POINTERS];
extern int32_t _IO_CurrentButton[IO_MAX_POINTERS];
extern uint8_t _IO_ButtonDown[IO_MAX_POINTERS * IO_MAX_BUTTONS];
extern uint8_t _IO_ButtonReleased[IO_MAX_POINTERS * IO_MAX_BUTTONS];
extern uint8_t _IO_ButtonPressed[IO_MAX_POINTERS * IO_MAX_BUTTONS];
extern uint8_t _IO_WheelUp[IO_MAX_POINTERS];
extern uint8_t _IO_WheelDown[IO_MAX_POINTERS];
extern int32_t _IO_KeyMap[256];
// Characters of the typed text (kept by the view while typing).
extern int g_IO_String_Curr;
// Written by the view: the pointer in device pixels, the wheel, the button mask per device
// (bit 0 left, bit 1 right; only device 0 here) and the mask at the previous step.
extern int g_MouseX;
extern int g_MouseY;
extern uint8_t g_MouseWheelUp;
extern uint8_t g_MouseWheelDown;
extern int g_DoMouseButton[IO_MAX_POINTERS];
extern int g_DoMouseButton_Last;
// The pointer per device for the game, device pixels, y downwards.
extern int g_MousePosX[IO_MAX_POINTERS];
extern int g_MousePosY[IO_MAX_POINTERS];
extern SInputEvent g_InputEvents[IO_MAX_INPUT_EVENTS];
// Steps started.
extern int g_IOFrameCount;
// The open record or playback file, or null.
extern FILE* g_hIOFile;
// A field of the record file that nothing else uses.
extern uint8_t g_IO_MousePos[8];
extern int g_ProfileFrameRequested;
// The ini option IPAD_OPTIONS / CLICK_ON_TAP (nothing reads it on this platform).
extern int g_ClickOnTap;

// Game start: clears the state, opens the record or playback file of the command line
// (playback wins) and makes the virtual key table unless options.ini made it.
void IO_Init();
// Game end: gamepads, the record file and the virtual key table.
void IO_Quit();
// Start of a step: counts it, clears the per-step flags, reads recorded or live input, and
// records it when asked.
void IO_Start_Step();
// The live input alone: the view's copy, the gamepads, the virtual keys.
void IO_Update();
// Copies the view's record into the input arrays and clears its edges.
void IO_UpdateM();
// Clears the typed text, the keys and device 0's buttons and wheel (the keymap, the view's key
// arrays and the button mask stay).
void IO_Clear();
// The key, button and text parts of IO_Clear; the button part for one device (0 to 9).
void IO_Key_Clear_All();
void IO_Button_Clear_All(int device);
void IO_String_Clear();

// Keys 0 to 255 (false outside).
bool IO_Key_Down(int key);
bool IO_Key_Pressed(int key);
bool IO_Key_Released(int key);
// Clears a key's held, pressed and released flags.
void IO_Key_Clear(int key);
// The last and current key; setting the last key also sets the view's (and clears its
// current key); the current key is set for 0 to 255 only.
int32_t IO_Key_Last_Get();
int32_t IO_Key_Current_Get();
void IO_Key_Last_Set(int key);
void IO_Key_Current_Set(int key);
// The last typed character; overwritten with one byte (also the view's).
uint32_t IO_Char_Last_Get();
void IO_Char_Last_Set(char c);
// The typed text as UTF-8 (a static buffer, overwritten by the next call).
const char* IO_String_Get();
// Replaces the typed text (at most 1,024 characters; null empties it), also the view's.
void IO_String_Set(const char* text);

// Buttons 1 to 3 of devices 0 to 9 (false outside).
bool IO_Button_Down(int button, int device);
bool IO_Button_Pressed(int button, int device);
bool IO_Button_Released(int button, int device);
void IO_Button_Clear(int button, int device);
// The last and current button of a device (0 outside 0 to 9); set for buttons 1 to 3 only.
int32_t IO_Button_Last_Get(int device);
int32_t IO_Button_Current_Get(int device);
void IO_Button_Last_Set(int button, int device);
void IO_Button_Current_Set(int button, int device);
// The wheel of a device this step.
bool IO_Wheel_Up(int device);
bool IO_Wheel_Down(int device);

// The keymap: key 0 to 255 maps to its entry; any other value to itself. The stored value is
// not limited.
int IO_Keymap_Get(int key);
void IO_Keymap_Set(int key, int value);
void IO_Keymap_Clear();
// IO_Keymap_Get as the view calls it.
int cIO_Keymap_Get(int key);

// Appends the step's state to the record file (3,034 bytes, little-endian).
void IO_Record();
// Reads the next step from the playback file; nothing once it has ended.
void IO_Playback_Update();

// Reads IPAD_OPTIONS / CLICK_ON_TAP.
void IO_SetupM(IniFile* ini);
// A profiler frame is requested when a state goes from 0 to anything else.
void ProfileFrameRequest(int previous, int current);
// The bytecode interpreter is switched on or off when a state goes from 0 to anything else.
void VMFlipRequest(int previous, int current);
