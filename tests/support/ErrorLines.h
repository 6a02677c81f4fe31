// Collects what is printed on a console while it lives: by default the release console, where
// loaders report bad input.
#pragma once

#include "core/Console.h"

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
