// Timelines: the table of timelines.
// TODO(issue 6): placeholder until timelines exist.
#pragma once

// The timeline's name, "<undefined>" when there is no timeline of that index.
const char* TimeLine_Name(int index);
