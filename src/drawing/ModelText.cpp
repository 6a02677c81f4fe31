// The model text: "100", the entry count, then one line per entry: the kind and ten numbers.
// Files carry each number as " %10.4f"; buffers as " %.4f" with every line a zero-terminated
// string. Numbers are written and read with '.' whatever the process locale, so a model
// saved on one system loads on any other.
//
// The reader stays within its data: a count line claims no more entries than lines remain,
// missing lines end the model at what was read and missing numbers read as 0.
#include "drawing/Model3D.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "containers/Stream.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "platform/LoadSave.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// The "C" locale, made once; null when it cannot be had (the process locale is used then).
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return c;
}

// Switches the calling thread to the "C" locale while it lives.
class CNumbers {
public:
    CNumbers() : m_old(CLocale() ? uselocale(CLocale()) : (locale_t)0) {}
    ~CNumbers()
    {
        if (m_old)
            uselocale(m_old);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    locale_t m_old;
};

void Append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* fmt, ...)
{
    char text[64];
    va_list args;
    va_start(args, fmt);
    const int n = vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    if (n < 0)
        return;
    if ((size_t)n < sizeof(text)) {
        out.append(text, (size_t)n);
        return;
    }
    // A float of 39 digits in fixed notation does not fit the short text.
    std::string longer((size_t)n + 1, '\0');
    va_start(args, fmt);
    vsnprintf(longer.data(), longer.size(), fmt, args);
    va_end(args);
    out.append(longer.data(), (size_t)n);
}

// Number field as written: an int field by its integer value, any other by its float value.
double NumberOf(const SModelEntry& e, int field)
{
    return Model_IsIntField(e.kind, field) ? (double)e.n[field].i : (double)e.n[field].f;
}

// The lines of a model text, the numbers with fixed as the format of each (" %10.4f" for files,
// " %.4f" for buffers); each line ends in a line feed.
std::vector<std::string> Lines(const C3D_Model& model, const char* numberFormat)
{
    CNumbers c;
    std::vector<std::string> lines;
    lines.reserve((size_t)model.m_Count + 2);
    lines.push_back("100\n");
    lines.emplace_back();
    Append(lines.back(), "%d\n", model.m_Count);
    for (int i = 0; i < model.m_Count; ++i) {
        const SModelEntry& e = model.m_pEntries[i];
        std::string line;
        Append(line, "%d", e.kind);
        for (int field = 0; field < 10; ++field)
            Append(line, numberFormat, NumberOf(e, field));
        line += '\n';
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsTerminator(char c) { return c == 0 || c == '\n' || c == '\r'; }

// Lines of a text: runs of terminators (zero byte, LF, CR) are skipped before each line; the
// last line may end at the end of the data.
class LineReader {
public:
    LineReader(const char* text, int length) : m_at(text), m_end(text + (length > 0 ? length : 0)) {}

    // The next line into out; false when only terminators or nothing remain.
    bool Next(std::string& out)
    {
        while (m_at < m_end && IsTerminator(*m_at))
            ++m_at;
        if (m_at == m_end)
            return false;
        const char* start = m_at;
        while (m_at < m_end && !IsTerminator(*m_at))
            ++m_at;
        out.assign(start, (size_t)(m_at - start));
        if (m_at < m_end)
            ++m_at;
        return true;
    }
    // How many lines remain, without reading them.
    int CountRemaining() const
    {
        LineReader copy = *this;
        std::string line;
        int n = 0;
        while (n < INT_MAX && copy.Next(line))
            ++n;
        return n;
    }

private:
    const char* m_at;
    const char* m_end;
};

// The leading decimal integer of a text as atoi reads it (white space, a sign, digits),
// saturated at the int range; 0 when there are no digits.
int LeadingInt(const char* text, const char** end)
{
    errno = 0;
    char* stop = nullptr;
    const long long v = strtoll(text, &stop, 10);
    if (end)
        *end = stop;
    if (stop == text)
        return 0;
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v;
}

// An entry line: the kind and up to ten numbers, each after white space; reading stops at the
// first that is missing, and what was not read stays 0. Int fields are truncated from the
// number read.
SModelEntry ParseEntry(const std::string& line)
{
    SModelEntry e = {};
    const char* at = line.c_str();
    const char* stop = nullptr;
    e.kind = LeadingInt(at, &stop);
    float numbers[10] = {};
    for (int i = 0; i < 10 && stop != at; ++i) {
        at = stop;
        char* end = nullptr;
        const float f = strtof(at, &end);
        stop = end;
        if (stop != at)
            numbers[i] = f;
    }
    for (int i = 0; i < 10; ++i) {
        if (Model_IsIntField(e.kind, i))
            e.n[i].i = KZDoubleToInt32((double)numbers[i]);
        else
            e.n[i].f = numbers[i];
    }
    return e;
}

} // namespace

bool C3D_Model::LoadFromText(const char* text, int length)
{
    Clear();
    LineReader lines(text, length);
    std::string line;
    if (!lines.Next(line) || line != "100")
        return false;
    if (!lines.Next(line))
        return true;
    int count = LeadingInt(line.c_str(), nullptr);
    if (count <= 0)
        return true;
    // NOTE: a count line claims no more than the lines that follow can hold.
    const int remaining = lines.CountRemaining();
    if (count > remaining)
        count = remaining;
    if (count == 0)
        return true;
    m_pEntries = (SModelEntry*)KZ_ALLOC(sizeof(SModelEntry) * (size_t)count, true);
    if (!m_pEntries)
        return true;
    m_Capacity = count;
    CNumbers c;
    for (int i = 0; i < count && lines.Next(line); ++i)
        if (!AddEntry(ParseEntry(line)))
            break;
    return true;
}

bool C3D_Model::LoadFromFile(const char* name)
{
    Clear();
    CStream stream;
    if (!name || !stream.LoadFromFile(name, 0) || !stream.GetMemory())
        return false;
    return LoadFromText((const char*)stream.GetMemory(), stream.GetSize());
}

bool C3D_Model::LoadFromBuffer(int buffer)
{
    Clear();
    IBuffer* b = GetIBuffer(buffer);
    if (!b)
        return false;
    return LoadFromText((const char*)b->m_pData, b->m_pData ? b->m_UsedSize : 0);
}

bool C3D_Model::SaveToFile(const char* name)
{
    std::string text;
    for (const std::string& line : Lines(*this, " %10.4f"))
        text += line;
    return name && LoadSave::WriteFile(name, text.data(), (int)text.size());
}

bool C3D_Model::SaveToBuffer(int buffer)
{
    IBuffer* b = GetIBuffer(buffer);
    if (!b)
        return false;
    for (const std::string& line : Lines(*this, " %.4f"))
        b->Write(line.c_str());
    b->Seek(0, 0);
    return true;
}
