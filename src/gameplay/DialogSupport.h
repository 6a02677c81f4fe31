// What the dialog-showing script functions share: the text of a dialog value with its '#'
// line breaks applied, and the guard that serves the debugger link while a modal dialog blocks
// the main thread.
#pragma once

#include "containers/functions/StringEdit.h"
#include "core/MemoryManager.h"
#include "core/Support.h"
#include "vm/DebuggerLink.h"

// The text of a dialog value: its text form with the '#' line breaks applied (a memory-manager
// block; null when memory ran out).
inline char* DialogText(const RValue* value)
{
    int32_t size = 0;
    char* text = StringEdit_ValueText(value, &size);
    if (text)
        String_Replace_Hash(text);
    return text;
}

// Frees a dialog text when it goes out of scope.
class CDialogText {
public:
    explicit CDialogText(const RValue* value) : m_text(DialogText(value)) {}
    ~CDialogText() { MemoryManager::Free(m_text); }
    CDialogText(const CDialogText&) = delete;
    CDialogText& operator=(const CDialogText&) = delete;
    const char* get() const { return m_text ? m_text : ""; }

private:
    char* m_text;
};

// Serves the debugger link while a modal dialog blocks the main thread.
class CModalDialog {
public:
    CModalDialog() : m_debugger(DebuggerIsConnected())
    {
        if (m_debugger)
            DebuggerRunBackgroundMessageLoop();
    }
    ~CModalDialog()
    {
        if (m_debugger)
            DebuggerStopBackgroundMessageLoop();
    }
    CModalDialog(const CModalDialog&) = delete;
    CModalDialog& operator=(const CModalDialog&) = delete;

private:
    bool m_debugger;
};
