// Collects what is printed on a console while it lives: by default the release console, where
// loaders report bad input; and the script error reports shown meanwhile.
#pragma once

#include "core/Console.h"
#include "core/Errors.h"

#include <string>

class ErrorLines {
public:
    explicit ErrorLines(tagIConsole*& console = rel_csol) : m_console(console), m_saved(console)
    {
        console = &m_text;
    }
    ~ErrorLines() { m_console = m_saved; }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    std::string Text() const { return m_text.m_pText ? m_text.m_pText : ""; }

private:
    tagIConsole*& m_console;
    tagIConsole* m_saved;
    TErrStreamConsole m_text;
};

// The error reports shown while it lives, in order, as the release console prints them (the
// error window stays hidden).
class ShownErrors {
public:
    ShownErrors() : m_noWindow(g_fNoErrorWindow) { g_fNoErrorWindow = true; }
    ~ShownErrors() { g_fNoErrorWindow = m_noWindow; }
    ShownErrors(const ShownErrors&) = delete;
    ShownErrors& operator=(const ShownErrors&) = delete;
    std::string Text() const { return m_lines.Text(); }
    // The number of reports shown.
    int Count() const
    {
        const std::string text = Text();
        int n = 0;
        for (size_t at = text.find("ERROR!!! :: "); at != std::string::npos; at = text.find("ERROR!!! :: ", at + 1))
            ++n;
        return n;
    }

private:
    bool m_noWindow;
    ErrorLines m_lines;
};
