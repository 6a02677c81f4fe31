// CSV loading: a comma-separated text file of the save area or the bundle read into a new
// ds_grid, one row per line, one column per field, every cell a string. Lines end at CR, LF or
// CR LF; a field may be quoted to hold commas, and quote characters inside fields are doubled.
#pragma once

// Loads the file into a new grid as wide as its first line has fields and as high as it has
// line ends (text after the last line end is not loaded); the grid id, or -1 for a missing or
// empty file, one without line ends, or a grid that could not be filled.
int LoadCSV(const char* name);
// Fills the grid id from the lines (fields beyond the grid's width are dropped); false when
// the table is missing or the id names no grid.
bool _PopulateDSGrid(char** lines, int count, int unused, int grid);
// The number of line ends of the text (CR LF counts once).
int _CountLinesInText(const char* text);
// Cuts the text in place at every line end (overwritten by zero bytes) and returns a new
// memory-manager table of the count line starts (an empty line starts at its own zero byte).
char** _BuildLineList(char* text, int count);
// The number of fields of a line: its separating commas plus one.
int _GetNumEntriesInLine(const char* line);
// Sets cell (column, row) of the grid to a string when the grid exists, the text is not null
// and the cell lies inside the grid.
void AddStringToGrid(int grid, int column, int row, const char* text);
