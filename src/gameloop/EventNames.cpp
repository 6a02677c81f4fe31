// Event names: the readable names of event types, keys, mouse, other and asynchronous
// sub-types that error reports and the debugger print.

#include "gameloop/Event.h"

#include "gameloop/Object.h"

#include <cstdio>

namespace {

// Turns event type and sub-type numbers into text: mouse, other and asynchronous sub-types through
// tables, keys and event types through switches. Get_Event_Name and Get_Event_Name_Short choose by
// type and hand the sub-type to the helper that knows its numbering. Names with a variable part
// are formatted into static buffers, so a caller that keeps such a name has to copy it before the
// next call.
const char* const UNKNOWN = "<unknown>";

// Indexed by the sub-type itself, so the gaps are filled to keep later names in place: without the
// four entries 12 to 15, "Joystick 1 Left" would no longer answer to 16.
const char* const s_mouseNames[62] = {
    "Left Button", "Right Button", "Middle Button", "No Button", "Left Pressed", "Right Pressed", "Middle Pressed",
    "Left Released", "Right Released", "Middle Released", "Mouse Enter", "Mouse Leave",
    UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, // 12 to 15
    "Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up", "Joystick 1 Down", UNKNOWN,
    "Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
    "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8",
    UNKNOWN, UNKNOWN, // 29, 30
    "Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up", "Joystick 2 Down", UNKNOWN,
    "Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
    "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8",
    UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, // 44 to 49
    "Glob Left Button", "Glob Right Button", "Glob Middle Button", "Glob Left Pressed", "Glob Right Pressed",
    "Glob Middle Pressed", "Glob Left Released", "Glob Right Released", "Glob Middle Released",
    UNKNOWN, // 59
    "Mouse Wheel Up", "Mouse Wheel Down",
};

// Indexed by the sub-type as well. "User Defined 0" has to stay at entry EVENT_OTHER_USER0 (10),
// so that user event n is found at 10 + n, for example 25 for user event 15.
const char* const s_otherNames[59] = {
    "Outside Room", "Intersect Boundary", "Game Start", "Game End", "Room Start", "Room End", "No More Lives",
    "Animation End", "End Of Path", "No More Health",
    "User Defined 0", "User Defined 1", "User Defined 2", "User Defined 3", "User Defined 4", "User Defined 5",
    "User Defined 6", "User Defined 7", "User Defined 8", "User Defined 9", "User Defined 10", "User Defined 11",
    "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15",
    UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, // 26 to 29
    "Close Button",
    UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN, // 31 to 39
    "Outside View 0", "Outside View 1", "Outside View 2", "Outside View 3", "Outside View 4", "Outside View 5",
    "Outside View 6", "Outside View 7",
    UNKNOWN, UNKNOWN, // 48, 49
    "Boundary View 0", "Boundary View 1", "Boundary View 2", "Boundary View 3", "Boundary View 4",
    "Boundary View 5", "Boundary View 6", "Boundary View 7",
    "Animation Update",
};

// Asynchronous sub-types 60 to 75.
const char* const s_webNames[16] = {
    "Image Loaded", "Sound Loaded", "HTTP", "Dialog", UNKNOWN, UNKNOWN, UNKNOWN, "Cloud",
    "Networking", "Steam", "Social", "Push", "Save-Load", "Audio Recording", "Audio Playback", "System Event",
};

// The long and the short name have a buffer each, so one of both can be used in the same message;
// two long names cannot, as the second overwrites the first.
char s_name[512];
char s_shortName[512];

} // namespace

const char* KeyToStr(int key)
{
    // Static, so that the text outlives the call; the next letter, digit, keypad digit or function
    // key overwrites it.
    static char s_key[64];
    switch (key) {
    case 0: return "<no key>";
    case 1: return "<any key>";
    case 8: return "<Backspace>";
    case 9: return "<Tab>";
    case 13: return "<Enter>";
    case 16: return "<Shift>";
    case 17: return "<Ctrl>";
    case 18: return "<Alt>";
    case 27: return "<Escape>";
    case 32: return "<Space>";
    case 33: return "<Page Up>";
    case 34: return "<Page Down>";
    case 35: return "<End>";
    case 36: return "<Home>";
    case 37: return "<Left>";
    case 38: return "<Up>";
    case 39: return "<Right>";
    case 40: return "<Down>";
    case 45: return "<Insert>";
    case 46: return "<Delete>";
    case 106: return "Keypad *";
    case 107: return "Keypad +";
    case 109: return "Keypad -";
    case 110: return "Keypad .";
    case 111: return "Keypad /";
    default: break;
    }
    // Codes 48 to 57 and 65 to 90 are the ASCII digits and capitals, so the code prints as its own
    // character: 65 gives "A-key". The other two ranges count from their first key: 100 gives
    // "Keypad-4" and 115 gives "F4".
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90))
        snprintf(s_key, sizeof s_key, "%c-key", key);
    else if (key >= 96 && key <= 105)
        snprintf(s_key, sizeof s_key, "Keypad-%d", key - 96);
    else if (key >= 112 && key <= 123)
        snprintf(s_key, sizeof s_key, "F%d", key - 111);
    else
        return UNKNOWN;
    return s_key;
}

const char* MouseToStr(int sub) { return sub >= 0 && sub < 62 ? s_mouseNames[sub] : UNKNOWN; }

const char* OtherToStr(int sub) { return sub >= 0 && sub < 59 ? s_otherNames[sub] : UNKNOWN; }

// The table starts at sub-type 60, hence the subtraction: 62 reads entry 2, "HTTP".
const char* WebToStr(int sub) { return sub >= 60 && sub <= 75 ? s_webNames[sub - 60] : UNKNOWN; }

// A normal step, like any other number, gives an empty text and not null, so the result can be
// printed unchecked.
const char* StepToStr(int sub) { return sub == EVENT_STEP_BEGIN ? "Begin" : sub == EVENT_STEP_END ? "End" : ""; }

const char* Get_Event_Name(int type, int subtype)
{
    switch (type) {
    case EVENT_CREATE:
        return "Create Event";
    case EVENT_DESTROY:
        return "Destroy Event";
    case EVENT_ALARM:
        snprintf(s_name, sizeof s_name, "Alarm Event for alarm %d", subtype);
        break;
    case EVENT_STEP:
        snprintf(s_name, sizeof s_name, " Step Event%d", subtype);
        break;
    case EVENT_COLLISION:
        // For a collision the sub-type is the other object's index. The size bound cuts a long
        // object name to fit the buffer.
        snprintf(s_name, sizeof s_name, "Collision Event with %s", Object_Name(subtype));
        break;
    case EVENT_KEYBOARD:
        // KeyToStr may return its own static buffer; copying it into s_name here frees the result
        // from later KeyToStr calls.
        snprintf(s_name, sizeof s_name, "%s%s%s", "Keyboard Event for ", KeyToStr(subtype), " Key");
        break;
    case EVENT_MOUSE:
        snprintf(s_name, sizeof s_name, "%s%s", "Mouse Event for ", MouseToStr(subtype));
        break;
    case EVENT_OTHER:
        // The other type carries two numberings: from 60 on the sub-type is an asynchronous event,
        // below that a plain one. So 62 gives "Async Event: HTTP" and 7 gives "Other Event:
        // Animation End".
        if (subtype >= 60)
            snprintf(s_name, sizeof s_name, "Async Event: %s", WebToStr(subtype));
        else
            snprintf(s_name, sizeof s_name, "%s%s", "Other Event: ", OtherToStr(subtype));
        break;
    case EVENT_DRAW:
        return "Draw Event";
    case EVENT_KEYPRESS:
        snprintf(s_name, sizeof s_name, "%s%s%s", "Key Press Event for ", KeyToStr(subtype), " Key");
        break;
    case EVENT_KEYRELEASE:
        snprintf(s_name, sizeof s_name, "%s%s%s", "Key Release Event for ", KeyToStr(subtype), " Key");
        break;
    // A type without its own case, such as EVENT_TIMELINE, gets a constant text, never null.
    default:
        return "<Unknown Event>";
    }
    return s_name;
}

const char* Get_Event_Name_Short(int type, int subtype)
{
    switch (type) {
    case EVENT_CREATE:
        return "Create";
    case EVENT_DESTROY:
        return "Destroy";
    case EVENT_ALARM:
        snprintf(s_shortName, sizeof s_shortName, "Alarm %d", subtype);
        return s_shortName;
    case EVENT_STEP:
        return subtype == EVENT_STEP_BEGIN ? "BeginStep" : subtype == EVENT_STEP_END ? "EndStep" : "Step";
    case EVENT_COLLISION:
        // Handed on uncopied, so this pointer lasts only as long as Object_Name's result does.
        return Object_Name(subtype);
    case EVENT_KEYBOARD:
        // This may be KeyToStr's buffer and not s_shortName, so a later key name overwrites it,
        // even one formatted inside Get_Event_Name.
        return KeyToStr(subtype);
    case EVENT_MOUSE:
        return MouseToStr(subtype);
    case EVENT_OTHER:
        return subtype >= 60 ? WebToStr(subtype) : OtherToStr(subtype);
    case EVENT_DRAW:
        return "Draw";
    case EVENT_KEYPRESS:
        // The prefix tells the event apart from a keyboard event on the same key: 115 gives "press
        // F4" here and plain "F4" there.
        snprintf(s_shortName, sizeof s_shortName, "press %s", KeyToStr(subtype));
        return s_shortName;
    case EVENT_KEYRELEASE:
        snprintf(s_shortName, sizeof s_shortName, "release %s", KeyToStr(subtype));
        return s_shortName;
    default:
        return "<Unknown Event>";
    }
}
