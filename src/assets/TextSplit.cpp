// Splitting text into lines. The text is copied (the old format's '#' rewriting must not touch
// the caller's text) and decoded into one buffer of 16-bit characters; each line is a run of
// that buffer ended by a 0 written over the character that ended it (a break or a blank).
//
// Wrapping measures a line's characters with the current font after its leading blanks, which
// stay in the line without counting; a line ends at a break, at the end of the text, at a blank
// where the width is reached, else at the last blank before that point, else the word is broken
// after the last character that fits (a blank is inserted there). Trailing blanks are trimmed.
#include "assets/GraphicsText.h"

#include "assets/FontWZ.h"
#include "core/GameFlags.h"
#include "core/Utf8.h"

#include <string>

namespace {

// A width that means no wrapping.
constexpr int kNoWrap = 10000000;

bool IsBreak(uint16_t c) { return c == 10 || c == 13; }

// The old format's rewriting on a copy: '#' becomes CR and "\#" a plain '#'. Both are ASCII
// bytes, which never occur inside a longer UTF-8 character, so the bytes are walked as they are
// (characters of four bytes included).
std::string ReplaceHash(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '#')
            out += *p;
        else if (!out.empty() && out.back() == '\\')
            out.back() = '#';
        else
            out += '\r';
    }
    return out;
}

int Shift(uint16_t c) { return Graphics_Text::thefont ? Graphics_Text::thefont->GetShift(c) : 0; }

} // namespace

void TStringList::Clear()
{
    m_Buffer.clear();
    m_Lines.clear();
}

void Split_TextBlock(const char* text, int width, TStringList& list)
{
    if (!text)
        return;
    list.Clear();
    const std::string copy = g_isTolvar ? std::string(text) : ReplaceHash(text);
    std::vector<uint16_t>& b = list.m_Buffer;
    for (const char* p = copy.c_str();;) {
        const uint32_t c = utf8_extract_char(&p);
        if (c == 0)
            break;
        // NOTE: the buffer holds 16-bit characters: one above U+FFFF stands as U+FFFD.
        b.push_back(c > 0xFFFF ? 0xFFFD : (uint16_t)c);
    }
    size_t n = b.size();
    b.push_back(0);
    if (n == 0)
        return;

    // Ends a line at the break at e (the pair CR LF or LF CR counting as one); where the next
    // line starts.
    auto endAtBreak = [&](size_t e) {
        size_t next = e + 1;
        if (next < n && IsBreak(b[next]) && b[next] != b[e])
            ++next;
        b[e] = 0;
        return next;
    };
    if (width < 0)
        width = kNoWrap;
    if (width == kNoWrap) {
        for (size_t s = 0; s < n;) {
            size_t e = s;
            while (e < n && !IsBreak(b[e]))
                ++e;
            list.m_Lines.push_back((uint32_t)s);
            if (e >= n)
                break;
            s = endAtBreak(e);
        }
        return;
    }
    for (size_t s = 0; s < n;) {
        size_t i = s;
        while (i < n && b[i] == 32)
            ++i;
        const size_t lead = i;
        if (i < n && width > 0) {
            int64_t w = 0;
            while (i < n && !IsBreak(b[i])) {
                w += Shift(b[i++]);
                if (w >= width)
                    break;
            }
            // A line's advances never exceed the width: the last character goes back.
            if (w > width)
                --i;
        }
        size_t end, next;
        bool broken = false;
        if (i < n && IsBreak(b[i])) {
            end = i;
            broken = true;
        } else if (i < n && i == lead) {
            break; // not even one character fits
        } else if (i >= n || b[i] == 32) {
            end = i;
        } else {
            end = s;
            for (size_t k = i; k-- > s + 1;)
                if (b[k] == 32) {
                    end = k;
                    break;
                }
            if (end == s) {
                // No blank to break at: the word is broken after the last character that fits.
                b.insert(b.begin() + (ptrdiff_t)i, 32);
                ++n;
                end = i;
            }
        }
        size_t last = end;
        while (last > s && b[last - 1] == 32)
            --last;
        // NOTE: a line ended by a break is kept even when empty (two breaks in a row give an
        // empty line, as without wrapping); other lines left empty are dropped.
        if (last > s || broken)
            list.m_Lines.push_back((uint32_t)s);
        if (broken)
            next = endAtBreak(end);
        else
            next = end < n ? end + 1 : n;
        b[last] = 0;
        if (end < n)
            b[end] = 0;
        s = next;
    }
}
