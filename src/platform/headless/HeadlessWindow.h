// The headless side of the window services: the displays a test sets (the contract's display
// queries answer them instead of the video driver's while any are set), and a record of what
// the engine last asked of the window (title, cursor, position and size), which the offscreen
// driver cannot show.
#pragma once

#include <string>

// One display: its desktop rectangle, and the part of it the desktop's panels leave free.
struct SHeadlessDisplay {
    int x, y, width, height;
    int usableX, usableY, usableWidth, usableHeight;
};

// What the engine last asked of the window.
struct SHeadlessWindowRecord {
    std::string title;
    bool cursorShown = true;
    int x = 0, y = 0;          // frame position last set
    int width = 0, height = 0; // client size last set
};

// The displays the contract reports from now on (count 0: the video driver's again).
void HeadlessWindow_SetDisplays(const SHeadlessDisplay* displays, int count);
// True while a test's displays are set; their number, and display index (null for a bad index).
bool HeadlessWindow_HasDisplays();
int HeadlessWindow_DisplayCount();
const SHeadlessDisplay* HeadlessWindow_Display(int index);

// The record, and the backend's entries that fill it.
const SHeadlessWindowRecord& HeadlessWindow_Record();
void HeadlessWindow_RecordTitle(const char* title);
void HeadlessWindow_RecordCursor(bool shown);
void HeadlessWindow_RecordPosition(int x, int y);
void HeadlessWindow_RecordSize(int width, int height);
// Forgets the displays and the record.
void HeadlessWindow_Reset();
