// The test-set displays and the window record of headless runs.
#include "platform/headless/HeadlessWindow.h"

#include <vector>

namespace {
// Empty means no test displays are in force; HeadlessWindow_HasDisplays reads just that, with no
// separate flag.
std::vector<SHeadlessDisplay> s_displays;
SHeadlessWindowRecord s_record;
} // namespace

void HeadlessWindow_SetDisplays(const SHeadlessDisplay* displays, int count)
{
    // A null array or a count of zero or less gives an empty range, which clears the list.
    s_displays.assign(displays, displays + (displays && count > 0 ? count : 0));
}

bool HeadlessWindow_HasDisplays() { return !s_displays.empty(); }

int HeadlessWindow_DisplayCount() { return (int)s_displays.size(); }

const SHeadlessDisplay* HeadlessWindow_Display(int index)
{
    // The pointer leads into the vector, so it holds only until the displays are next set or
    // reset.
    return index >= 0 && index < (int)s_displays.size() ? &s_displays[(size_t)index] : nullptr;
}

const SHeadlessWindowRecord& HeadlessWindow_Record() { return s_record; }

void HeadlessWindow_RecordTitle(const char* title) { s_record.title = title ? title : ""; }

void HeadlessWindow_RecordCursor(bool shown) { s_record.cursorShown = shown; }

void HeadlessWindow_RecordPosition(int x, int y)
{
    s_record.x = x;
    s_record.y = y;
}

void HeadlessWindow_RecordSize(int width, int height)
{
    s_record.width = width;
    s_record.height = height;
}

void HeadlessWindow_Reset()
{
    s_displays.clear();
    // A fresh record restores the member defaults, so cursorShown goes back to true.
    s_record = SHeadlessWindowRecord{};
}
