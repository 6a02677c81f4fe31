// Gamepad objects. Pressed and released compare the last two updates of the backend, which
// updates once per step, so they last exactly one step. The backend owns the pads: it creates
// them, puts them into slots, feeds them and connects or disconnects them.

#include "platform/GamePad.h"

#include "containers/DsHelpers.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/AsyncMapEvent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// Holds two generations of button and axis values per pad and answers script queries from them.
// Update moves the current values into the previous arrays and stores the new ones; CodeValue then
// reads one code from either generation, and the button queries compare the results with the pad's
// threshold. Connection changes go through SetConnected, which queues the async event and wipes
// the values of a lost pad. The slot array and its count are shared by all pads and are resized in
// SetGamePadCount, so a pad has to sit in its slot before its connection state changes.
WZGamePad** WZGamePad::ms_ppGamePads = nullptr;
int WZGamePad::msGamePadCount = 0;

namespace {

// The async system event.
constexpr int ASYNC_SYSTEM_EVENT = 75;
// Leaves room for the terminator in the 512-byte m_description; the two sizes have to change
// together.
constexpr int DESCRIPTION_MAX = 511;

float* NewValues(int count)
{
    return count > 0 ? (float*)MemoryManager::Alloc(sizeof(float) * (size_t)count, __FILE__, __LINE__, true) : nullptr;
}

// Resizes a value array keeping what still fits (new entries are not cleared).
float* ResizeValues(float* values, int count)
{
    if (count <= 0) {
        MemoryManager::Free(values);
        return nullptr;
    }
    return (float*)MemoryManager::ReAlloc(values, sizeof(float) * (size_t)count, __FILE__, __LINE__, false);
}

void Zero(float* values, int count)
{
    if (values && count > 0)
        memset(values, 0, sizeof(float) * (size_t)count);
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The axis index of an axis-as-button code.
int AxisOfButtonCode(int code) { return code & ~(GAMEPAD_AXIS_AS_BUTTON | GAMEPAD_AXIS_NEGATIVE | 0x4000); }

// Queues the system event of a pad's connection change.
void RaisePadEvent(bool connected, int slot)
{
    // Each entry is a key, a number and a string: event_type carries its string, while pad_index
    // passes a null string and carries the number.
    int map = CreateDsMap(2, "event_type", 0.0, connected ? "gamepad discovered" : "gamepad lost", "pad_index",
                          (double)slot, (const char*)nullptr);
    CreateAsynEventWithDSMap(map, ASYNC_SYSTEM_EVENT);
}

} // namespace

WZGamePad::WZGamePad(int buttonCount, int axisCount)
    : m_buttonCount(buttonCount > 0 ? buttonCount : 0), m_axisCount(axisCount > 0 ? axisCount : 0)
{
    m_prevButtons = NewValues(m_buttonCount);
    m_buttons = NewValues(m_buttonCount);
    m_axes = NewValues(m_axisCount);
    m_prevAxes = NewValues(m_axisCount);
    init_csol->Output("GAMEPAD: %d axis values (last) at 0x%x\n", m_axisCount, (unsigned)(uintptr_t)m_prevAxes);
}

// Frees the values but does not empty the slot that points here; whoever deletes a pad must do
// that, as DestroyAll does.
WZGamePad::~WZGamePad()
{
    for (float* values : {m_prevButtons, m_buttons, m_axes, m_prevAxes})
        MemoryManager::Free(values);
}

void WZGamePad::SetDeviceId(const char* text)
{
    // Text longer than 511 characters never equals its shortened copy, so it is copied again each
    // time. Passing m_description itself returns here, which keeps snprintf from copying a buffer
    // onto itself.
    if (!text || strcmp(text, m_description) == 0)
        return;
    snprintf(m_description, DESCRIPTION_MAX + 1, "%s", text);
}

// Both arrays of a kind are resized together, because one count bounds the current and the
// previous values. Growing from 10 to 16 buttons keeps entries 0 to 9.
void WZGamePad::UpdateCounts(int buttonCount, int axisCount)
{
    buttonCount = buttonCount > 0 ? buttonCount : 0;
    axisCount = axisCount > 0 ? axisCount : 0;
    if (buttonCount != m_buttonCount) {
        m_buttonCount = buttonCount;
        m_prevButtons = ResizeValues(m_prevButtons, buttonCount);
        m_buttons = ResizeValues(m_buttons, buttonCount);
    }
    if (axisCount != m_axisCount) {
        m_axisCount = axisCount;
        m_axes = ResizeValues(m_axes, axisCount);
        m_prevAxes = ResizeValues(m_prevAxes, axisCount);
    }
}

void WZGamePad::Update(const float* buttons, const float* axes)
{
    // The old values must be saved before they are overwritten, or no press or release would ever
    // show. The caller's arrays need at least m_buttonCount and m_axisCount entries, so a changed
    // count goes through UpdateCounts first. The count tests also skip arrays that are null.
    if (m_buttonCount > 0) {
        memcpy(m_prevButtons, m_buttons, sizeof(float) * (size_t)m_buttonCount);
        memcpy(m_buttons, buttons, sizeof(float) * (size_t)m_buttonCount);
    }
    if (m_axisCount > 0) {
        memcpy(m_prevAxes, m_axes, sizeof(float) * (size_t)m_axisCount);
        memcpy(m_axes, axes, sizeof(float) * (size_t)m_axisCount);
    }
}

// Clearing both generations means a button held at that moment does not turn up as released
// afterwards, given a threshold above 0.
void WZGamePad::Clear()
{
    Zero(m_prevButtons, m_buttonCount);
    Zero(m_buttons, m_buttonCount);
    Zero(m_axes, m_axisCount);
    Zero(m_prevAxes, m_axisCount);
}

void WZGamePad::SetConnected(bool connected)
{
    const bool was = m_connected;
    m_connected = connected;
    // The event is raised only on a change, and a pad that is in no slot would report index -1.
    if (connected != was)
        RaisePadEvent(connected, SlotOf(this));
    if (!connected)
        Clear();
}

// Only the reported count drops to 0 on disconnection; the arrays keep their size and the queries
// go on reading their zeroed values.
int WZGamePad::ButtonCount() const { return m_connected ? m_buttonCount : 0; }
int WZGamePad::AxisCount() const { return m_connected ? m_axisCount : 0; }

float WZGamePad::GetButtonValueFromAxis(int code, const float* axes) const
{
    // Code 0x3001 loses bits 0x7000 and leaves axis 1.
    const int axis = AxisOfButtonCode(code);
    if (axis < 0 || axis >= m_axisCount)
        return 0.0f;
    const float v = axes[axis], dz = m_axisDeadzone;
    // The negative direction yields a magnitude, so it can be compared with the positive
    // threshold: with dead zone 0.2, -0.7 gives 0.7 and -0.1 gives 0.
    if (code & GAMEPAD_AXIS_NEGATIVE)
        return v < -dz ? std::fabs(v) : 0.0f;
    return v > -dz ? v : 0.0f;
}

// The two arrays must come from the same generation. On false, *value is left unset, so callers
// test the result before reading it.
bool WZGamePad::CodeValue(int code, const float* buttons, const float* axes, float* value) const
{
    if (code < 0)
        return false;
    if (code & GAMEPAD_AXIS_AS_BUTTON) {
        if (AxisOfButtonCode(code) >= m_axisCount)
            return false;
        *value = GetButtonValueFromAxis(code, axes);
        return true;
    }
    if (code >= m_buttonCount)
        return false;
    *value = buttons[code];
    return true;
}

bool WZGamePad::ButtonDown(int code) const
{
    float now;
    return CodeValue(code, m_buttons, m_axes, &now) && now >= m_buttonThreshold;
}

// Both generations are compared with the present threshold. At 0.5, going from 0.2 to 0.6 is a
// press; raising the threshold to 0.7 while the value rests at 0.6 ends the hold without a
// release.
bool WZGamePad::ButtonPressed(int code) const
{
    float now, before;
    return CodeValue(code, m_buttons, m_axes, &now) && CodeValue(code, m_prevButtons, m_prevAxes, &before) &&
           now >= m_buttonThreshold && before < m_buttonThreshold;
}

bool WZGamePad::ButtonReleased(int code) const
{
    float now, before;
    return CodeValue(code, m_buttons, m_axes, &now) && CodeValue(code, m_prevButtons, m_prevAxes, &before) &&
           now < m_buttonThreshold && before >= m_buttonThreshold;
}

float WZGamePad::ButtonValue(int code) const
{
    float now;
    return CodeValue(code, m_buttons, m_axes, &now) ? now : 0.0f;
}

float WZGamePad::AxisValue(int code) const
{
    if (code < 0)
        return 0.0f;
    // Bit 0x1000 means the opposite here from its meaning in a button code: 0x1003 reads button 3
    // as an axis, without dead zone or inversion.
    if (code & GAMEPAD_BUTTON_AS_AXIS) {
        const int button = code & ~GAMEPAD_BUTTON_AS_AXIS;
        return button < m_buttonCount ? m_buttons[button] : 0.0f;
    }
    const int axis = code & ~GAMEPAD_AXIS_INVERTED;
    if (axis >= m_axisCount)
        return 0.0f;
    const float v = m_axes[axis], dz = m_axisDeadzone, s = (code & GAMEPAD_AXIS_INVERTED) ? -1.0f : 1.0f;
    const float sign = v >= 0.0f ? 1.0f : -1.0f;
    if (dz <= 0.0f)
        return v * s;
    if (std::fabs(v) < dz)
        return 0.0f;
    // Avoids dividing by zero below; only a fully deflected axis gets this far.
    if (dz >= 1.0f)
        return sign * s;
    // With dead zone 0.2, -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5, or 0.5 when inverted, so the
    // output starts from 0 at the edge of the dead zone instead of jumping.
    return sign * (std::fabs(v) - dz) / (1.0f - dz) * s;
}

void WZGamePad::SetMotorSpeeds(float left, float right)
{
    m_motorSpeeds[0] = Clamp01(left);
    m_motorSpeeds[1] = Clamp01(right);
}

void WZGamePad::SetGamePadCount(int count)
{
    rel_csol->Output("Attempting to set gamepadcount to %d\n", count);
    count = count > 0 ? count : 0;
    if (count == msGamePadCount)
        return;
    if (count == 0) {
        MemoryManager::Free(ms_ppGamePads);
        ms_ppGamePads = nullptr;
    } else {
        ms_ppGamePads = (WZGamePad**)MemoryManager::ReAlloc(ms_ppGamePads, sizeof(WZGamePad*) * (size_t)count,
                                                             __FILE__, __LINE__, false);
        // The reallocation does not clear new slots. Going from 4 to 12 nulls slots 4 to 11, which
        // relies on msGamePadCount still holding the old count.
        for (int i = msGamePadCount; i < count; ++i)
            ms_ppGamePads[i] = nullptr;
    }
    msGamePadCount = count;
}

// The pads stay in their slots, so each lost event can still find its index.
void WZGamePad::ForgetAllGamePads()
{
    for (int i = 0; i < msGamePadCount; ++i)
        if (ms_ppGamePads[i])
            ms_ppGamePads[i]->SetConnected(false);
}

// Deleting raises no lost event; call ForgetAllGamePads first where scripts should hear of it.
void WZGamePad::DestroyAll()
{
    for (int i = 0; i < msGamePadCount; ++i) {
        delete ms_ppGamePads[i];
        ms_ppGamePads[i] = nullptr;
    }
    SetGamePadCount(0);
}

WZGamePad* WZGamePad::Get(int slot) { return slot >= 0 && slot < msGamePadCount ? ms_ppGamePads[slot] : nullptr; }

// A null pad matches the first empty slot.
int WZGamePad::SlotOf(const WZGamePad* pad)
{
    for (int i = 0; i < msGamePadCount; ++i)
        if (ms_ppGamePads[i] == pad)
            return i;
    return -1;
}

void GamePadRestart()
{
    for (int i = 0; i < WZGamePad::msGamePadCount; ++i) {
        const WZGamePad* pad = WZGamePad::ms_ppGamePads[i];
        // Raised directly, because SetConnected(true) on a pad already connected queues nothing.
        if (pad && pad->m_connected)
            RaisePadEvent(true, i);
    }
}
