// The record file of "-record" and "-playback": one 3,034-byte record per step, the input
// state's fields in a fixed order, each little-endian with no padding, and no header. Fields
// are written and read one by one, so the file is the same on every machine.

#include "platform/IO.h"

#include "platform/GLHost.h"
#include "render/ViewState.h"

#include <algorithm>
#include <cstddef>

namespace {

// Walks the record's fields in file order; each field is a run of elements of one size.
template <class Field>
void ForEachField(Field&& field)
{
    field(&_IO_LastChar, sizeof _IO_LastChar, 1);
    field(_IO_InputString, sizeof _IO_InputString[0], IO_STRING_UNITS);
    field(&_IO_LastKey, sizeof _IO_LastKey, 1);
    field(&_IO_CurrentKey, sizeof _IO_CurrentKey, 1);
    field(_IO_KeyDown, 1, 256);
    field(_IO_KeyReleased, 1, 256);
    field(_IO_KeyPressed, 1, 256);
    field(_IO_LastButton, sizeof _IO_LastButton[0], IO_MAX_POINTERS);
    field(_IO_CurrentButton, sizeof _IO_CurrentButton[0], IO_MAX_POINTERS);
    field(_IO_ButtonDown, 1, IO_MAX_POINTERS * IO_MAX_BUTTONS);
    field(_IO_ButtonReleased, 1, IO_MAX_POINTERS * IO_MAX_BUTTONS);
    field(_IO_ButtonPressed, 1, IO_MAX_POINTERS * IO_MAX_BUTTONS);
    field(_IO_WheelUp, 1, IO_MAX_POINTERS);
    field(_IO_WheelDown, 1, IO_MAX_POINTERS);
    field(g_IO_MousePos, 1, 8);
    field(&g_MouseX, sizeof g_MouseX, 1);
    field(&g_MouseY, sizeof g_MouseY, 1);
}

// The element at base + i of a given size, as an unsigned value.
uint32_t Element(const void* base, size_t size, int i)
{
    switch (size) {
    case 1:
        return ((const uint8_t*)base)[i];
    case 2:
        return ((const uint16_t*)base)[i];
    default:
        return ((const uint32_t*)base)[i];
    }
}

void SetElement(void* base, size_t size, int i, uint32_t v)
{
    switch (size) {
    case 1:
        ((uint8_t*)base)[i] = (uint8_t)v;
        break;
    case 2:
        ((uint16_t*)base)[i] = (uint16_t)v;
        break;
    default:
        ((uint32_t*)base)[i] = v;
        break;
    }
}

static_assert(sizeof _IO_LastChar + sizeof _IO_InputString + sizeof _IO_LastKey + sizeof _IO_CurrentKey +
                      3 * sizeof _IO_KeyDown + sizeof _IO_LastButton + sizeof _IO_CurrentButton +
                      3 * sizeof _IO_ButtonDown + sizeof _IO_WheelUp + sizeof _IO_WheelDown + sizeof g_IO_MousePos +
                      sizeof g_MouseX + sizeof g_MouseY ==
                  IO_RECORD_SIZE,
              "the record's fields fill it exactly");

} // namespace

void IO_Record()
{
    if (!g_hIOFile)
        return;
    uint8_t record[IO_RECORD_SIZE];
    size_t at = 0;
    ForEachField([&](const void* base, size_t size, int count) {
        for (int i = 0; i < count; ++i) {
            const uint32_t v = Element(base, size, i);
            for (size_t b = 0; b < size; ++b)
                record[at++] = (uint8_t)(v >> (8 * b));
        }
    });
    fwrite(record, 1, at, g_hIOFile);
    fflush(g_hIOFile);
}

void IO_Playback_Update()
{
    if (!g_hIOFile || feof(g_hIOFile))
        return;
    uint8_t record[IO_RECORD_SIZE];
    // A short last record is read as far as the file goes.
    const size_t got = fread(record, 1, sizeof record, g_hIOFile);
    size_t at = 0;
    ForEachField([&](void* base, size_t size, int count) {
        for (int i = 0; i < count && at + size <= got; ++i) {
            uint32_t v = 0;
            for (size_t b = 0; b < size; ++b)
                v |= (uint32_t)record[at++] << (8 * b);
            SetElement(base, size, i, v);
        }
    });
    // NOTE: a file may hold a text without its terminator; the replayed text always has one.
    _IO_InputString[IO_STRING_UNITS - 1] = 0;
    // The file is outside input: its pointer is kept to the window (the room's size before a
    // window is made), so no coordinate arithmetic downstream meets a position far beyond it.
    const bool window = g_ClientWidth > 0 && g_ClientHeight > 0;
    int roomW = 1, roomH = 1;
    if (!window)
        g_ViewHooks.roomSize(roomW, roomH);
    const int width = window ? g_ClientWidth : roomW;
    const int height = window ? g_ClientHeight : roomH;
    g_MouseX = std::clamp(g_MouseX, 0, std::max(width - 1, 0));
    g_MouseY = std::clamp(g_MouseY, 0, std::max(height - 1, 0));
    // The replayed pointer is the game's pointer too.
    g_MousePosX[0] = g_MouseX;
    g_MousePosY[0] = g_MouseY;
}
