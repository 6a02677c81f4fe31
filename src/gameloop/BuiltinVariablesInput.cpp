// Built-in variables of input: the mouse position in room coordinates, the current and last
// mouse button, key and character, the typed text and the cursor sprite. The mouse variables
// read pointer 0.

#include "gameloop/BuiltinVariablesAccess.h"

#include "core/Utf8.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "rooms/GraphicsWindow.h"

BUILTIN_GET(MouseX)
{
    BV_SetNumber(out, KZDoubleToInt32(GR_Window_Views_Mouse_Get_X(0)));
    return true;
}

BUILTIN_GET(MouseY)
{
    BV_SetNumber(out, KZDoubleToInt32(GR_Window_Views_Mouse_Get_Y(0)));
    return true;
}

BUILTIN_GET(MouseButton)
{
    BV_SetNumber(out, IO_Button_Current_Get(0));
    return true;
}

BUILTIN_SET(MouseButton)
{
    IO_Button_Current_Set(BV_Rounded(value), 0);
    return true;
}

BUILTIN_GET(MouseLastbutton)
{
    BV_SetNumber(out, IO_Button_Last_Get(0));
    return true;
}

BUILTIN_SET(MouseLastbutton)
{
    IO_Button_Last_Set(BV_Rounded(value), 0);
    return true;
}

BUILTIN_GET(KeyboardKey)
{
    BV_SetNumber(out, IO_Key_Current_Get());
    return true;
}

BUILTIN_SET(KeyboardKey)
{
    IO_Key_Current_Set(BV_Rounded(value));
    return true;
}

BUILTIN_GET(KeyboardLastkey)
{
    BV_SetNumber(out, IO_Key_Last_Get());
    return true;
}

BUILTIN_SET(KeyboardLastkey)
{
    IO_Key_Last_Set(BV_Rounded(value));
    return true;
}

// The last character as a one-character string.
BUILTIN_GET(KeyboardLastchar)
{
    char text[8] = {};
    char* cursor = text;
    utf8_add_char(&cursor, IO_Char_Last_Get());
    *cursor = '\0';
    BV_SetString(out, text);
    return true;
}

// NOTE: only the first byte of the string is kept, also when it begins a longer UTF-8
// character.
BUILTIN_SET(KeyboardLastchar)
{
    if (const char* text = RV_Text(value))
        IO_Char_Last_Set(text[0]);
    return true;
}

BUILTIN_GET(KeyboardString)
{
    BV_SetString(out, IO_String_Get());
    return true;
}

BUILTIN_SET(KeyboardString)
{
    IO_String_Set(RV_Text(value));
    return true;
}

BUILTIN_GET(CursorSprite)
{
    BV_SetNumber(out, Cursor_Sprite);
    return true;
}

BUILTIN_SET(CursorSprite)
{
    Cursor_Sprite = BV_Rounded(value);
    return true;
}
