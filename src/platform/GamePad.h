// Gamepads: the pad objects that the gamepad backend creates, feeds and puts into slots, and
// that the gamepad script functions ask (held, went down, went up, value), and the platform
// layer that binds the backend (Platform.h). Connecting or losing a pad raises the async
// system event (75) "gamepad discovered" or "gamepad lost" with its slot.
#pragma once

#include <cstdint>

// Button codes: below 0x1000 a button index; with 0x1000 set an axis used as a button (the
// axis index without bits 0x7000; 0x2000 selects its negative direction).
constexpr int GAMEPAD_AXIS_AS_BUTTON = 0x1000;
constexpr int GAMEPAD_AXIS_NEGATIVE = 0x2000;
// Axis codes: an axis index; 0x8000 inverts it; with 0x1000 set a button used as an axis.
constexpr int GAMEPAD_AXIS_INVERTED = 0x8000;
constexpr int GAMEPAD_BUTTON_AS_AXIS = 0x1000;

class WZGamePad {
public:
    // A disconnected pad of the given counts, threshold 0.5, dead zone 0, values 0.
    WZGamePad(int buttonCount, int axisCount);
    WZGamePad() : WZGamePad(0, 0) {}
    ~WZGamePad();
    WZGamePad(const WZGamePad&) = delete;
    WZGamePad& operator=(const WZGamePad&) = delete;

    // Takes a new description (at most 511 characters) unless null or unchanged.
    void SetDeviceId(const char* text);
    // Resizes the value arrays of a kind whose count changed (new entries are not cleared).
    void UpdateCounts(int buttonCount, int axisCount);
    // The current values become the previous ones; the given ones the current.
    void Update(const float* buttons, const float* axes);
    // Zeroes all values.
    void Clear();
    // Stores the state; a change raises the pad's event; a disconnected pad has zero values.
    void SetConnected(bool connected);
    // The counts while connected, else 0.
    int ButtonCount() const;
    int AxisCount() const;
    // Button queries (button code space) against the threshold; false or 0 for no button.
    bool ButtonDown(int code) const;
    bool ButtonPressed(int code) const;
    bool ButtonReleased(int code) const;
    float ButtonValue(int code) const;
    // An axis (axis code space) with the dead zone cut out and the rest rescaled to 1.
    float AxisValue(int code) const;
    // The value of an axis used as a button, from the given axis values.
    float GetButtonValueFromAxis(int code, const float* axes) const;
    // Vibration, each motor clamped to 0 to 1.
    void SetMotorSpeeds(float left, float right);
    // Pads have no light here.
    void SetColour(int slot, int colour) {}

    // Resizes the slot array (new slots empty; pads in cut slots are dropped, not destroyed).
    static void SetGamePadCount(int count);
    // Disconnects every pad.
    static void ForgetAllGamePads();
    // Destroys every pad and drops all slots.
    static void DestroyAll();
    // The pad in a slot, null for an empty or invalid one.
    static WZGamePad* Get(int slot);
    // The slot holding pad, -1 when none.
    static int SlotOf(const WZGamePad* pad);

    static WZGamePad** ms_ppGamePads;
    static int msGamePadCount;

    bool m_connected = false;
    int m_buttonCount = 0;
    int m_axisCount = 0;
    float* m_prevButtons = nullptr;
    float* m_buttons = nullptr;
    float* m_axes = nullptr;
    float* m_prevAxes = nullptr;
    float m_buttonThreshold = 0.5f;
    float m_axisDeadzone = 0.0f;
    float m_motorSpeeds[2] = {};
    char m_description[512] = {};

private:
    // A button code's value from the given button and axis arrays; false when the code names no
    // button or axis of the pad.
    bool CodeValue(int code, const float* buttons, const float* axes, float* value) const;
};

// After a game restart: "gamepad discovered" for every connected pad, in slot order.
void GamePadRestart();

// The platform layer over the backend. GamepadInitM starts it (at the end of the gamepad
// registration); without it the game has no pads.
void GamepadInitM();
// The backend's update, once per step of live input.
void GamepadUpdateM();
// The backend's end; without a backend the pads are destroyed here.
void GamepadQuitM();
// Gamepads are supported on this platform.
bool GamepadSupportedM();
void GamepadReportFailureM();
// A script button or axis code as the pad's code (unchanged without a backend).
int TranslateGamepadButtonM(int slot, int code);
int TranslateGamepadAxisM(int slot, int code);
