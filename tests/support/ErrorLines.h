// Collects what is printed on the release console (where loaders report bad input) while it
// lives.
#pragma once

#include "core/Console.h"

#include <string>

class ErrorLines {
public:
    ErrorLines() : m_saved(rel_csol) { rel_csol = &m_text; }
    ~ErrorLines() { rel_csol = m_saved; }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    std::string Text() const { return m_text.m_pText ? m_text.m_pText : ""; }

private:
    tagIConsole* m_saved;
    TErrStreamConsole m_text;
};
