// CSV loading for load_csv: the whole file is read, cut into lines in place, and every line
// split into fields by one rule:
// - a quote character opens a quoted field when it starts the line or follows a separating
//   comma; inside a quoted field a quote followed by a comma or the line's end closes it;
//   neither is kept, and a comma inside a quoted field is text;
// - every other quote character is taken in pairs along the whole line: the first of a pair is
//   dropped, the second kept (so a doubled quote gives one);
// - a comma outside a quoted field separates fields; the line's end ends the last field, also
//   inside an unclosed quoted field.
#include "platform/CSV.h"

#include "containers/DsGrid.h"
#include "containers/DsTables.h"
#include "containers/functions/DsGridFunctions.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <cstring>
#include <string>

namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

// Calls field(index, text) for every field of the line; the number of fields.
template <class FieldFn>
int SplitLine(const char* line, FieldFn field)
{
    std::string text;
    text.reserve(strlen(line));
    int index = 0;
    bool quoted = false, fieldStart = true, pairOpen = false;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        const bool wasStart = fieldStart;
        fieldStart = false;
        if (c == kQuote) {
            if (wasStart) {
                quoted = true;
            } else if (quoted && (p[1] == kComma || p[1] == '\0')) {
                quoted = false;
            } else {
                if (pairOpen)
                    text += kQuote;
                pairOpen = !pairOpen;
            }
        } else if (c == kComma && !quoted) {
            field(index++, text);
            text.clear();
            fieldStart = true;
        } else {
            text += c;
        }
    }
    field(index++, text);
    return index;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

} // namespace

int _CountLinesInText(const char* text)
{
    int count = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\r' || (*p == '\n' && (p == text || p[-1] != '\r')))
            ++count;
    }
    return count;
}

char** _BuildLineList(char* text, int count)
{
    if (!text || count < 1)
        return nullptr;
    char** lines = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)count, __FILE__, __LINE__, true);
    if (!lines)
        return nullptr;
    int line = 0;
    lines[0] = text;
    for (char* p = text; *p;) {
        if (!IsLineEnd(*p)) {
            ++p;
            continue;
        }
        const bool pair = p[0] == '\r' && p[1] == '\n';
        p[0] = '\0';
        if (pair)
            *++p = '\0';
        ++p;
        if (++line < count)
            lines[line] = p;
    }
    return lines;
}

int _GetNumEntriesInLine(const char* line)
{
    return line ? SplitLine(line, [](int, const std::string&) {}) : 0;
}

void AddStringToGrid(int grid, int column, int row, const char* text)
{
    DS_AutoMutex lock;
    CDS_Grid* g = DS_GetGrid(grid);
    if (!g || !text)
        return;
    RValue value;
    RV_Clear(&value);
    KZCreateString(&value, text);
    g->Set(column, row, &value);
    FREE_RValue(&value);
}

bool _PopulateDSGrid(char** lines, int count, int, int grid)
{
    DS_AutoMutex lock;
    if (!lines || !DS_GetGrid(grid))
        return false;
    for (int row = 0; row < count; ++row) {
        SplitLine(lines[row],
                  [&](int column, const std::string& text) { AddStringToGrid(grid, column, row, text.c_str()); });
    }
    return true;
}

int LoadCSV(const char* name)
{
    int length = 0;
    char* data = nullptr;
    if (LoadSave::SaveFileExists(name))
        data = LoadSave::ReadSaveFile(name, &length);
    else if (LoadSave::BundleFileExists(name))
        data = LoadSave::ReadBundleFile(name, &length);
    if (!data || length < 1 || data[0] == '\0') {
        MemoryManager::Free(data);
        return -1;
    }
    // The lines are cut in a terminated copy (the file's block has no terminator).
    char* text = (char*)MemoryManager::Alloc((size_t)length + 1, __FILE__, __LINE__, false);
    if (text) {
        memcpy(text, data, (size_t)length);
        text[length] = '\0';
    }
    MemoryManager::Free(data);
    const int count = text ? _CountLinesInText(text) : 0;
    char** lines = count > 0 ? _BuildLineList(text, count) : nullptr;
    int grid = -1;
    if (lines) {
        grid = KZQSL_ds_grid_create(_GetNumEntriesInLine(lines[0]), count);
        if (!_PopulateDSGrid(lines, count, 0, grid)) {
            DS_DestroyGrid(grid);
            grid = -1;
        }
    }
    MemoryManager::Free(lines);
    MemoryManager::Free(text);
    return grid;
}
