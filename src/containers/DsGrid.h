// CDS_Grid: the two-dimensional array of values behind ds_grid ids, with region and disk
// operations and statistics, value searches, copies between grids, shuffling and row sorting.
// Every cell access is bounds-checked; regions and disks are clipped to the grid.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CDS_Grid {
public:
    // A grid of width x height cells, all the number 0 (an empty grid when the size is refused).
    CDS_Grid(int width, int height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Releases every cell and makes a grid of that size, all the number 0 (no cells when either
    // size is 0). False, unchanged, for a negative size or one of more than 2^31 - 1 cells.
    bool SetSize(int width, int height);
    // The cell (x, y), or null outside the grid.
    RValue* Get(int x, int y)
    {
        return ((unsigned)x < (unsigned)m_width && (unsigned)y < (unsigned)m_height) ? &m_pCells[x + y * m_width] : nullptr;
    }
    // Stores a counted copy in cell (x, y); false (nothing stored) outside the grid.
    bool Set(int x, int y, const RValue* value);
    // Changes the size keeping the cells that lie inside both sizes; new cells are 0. False,
    // unchanged, for a refused size.
    bool Resize(int width, int height);
    // Every cell becomes a counted copy of value.
    void Clear(const RValue* value);
    // Becomes a copy of other, size included.
    void Assign(const CDS_Grid* other);

    // DoOperation (1 set, 2 add, 3 multiply) on cell (x, y); outside the grid, a console line
    // naming grid id.
    void Cell_Operation(int id, int op, int x, int y, const RValue* value);
    // DoOperation on every cell of the region (corners in either order, clipped).
    void Region_Operation(int op, int x1, int y1, int x2, int y2, const RValue* value);
    // DoOperation on every cell within r of (cx, cy).
    void Disk_Operation(int op, double cx, double cy, double r, const RValue* value);
    // DoOperation from source's region (x1, y1)-(x2, y2) onto this grid at (x, y); source may be
    // this grid (overlaps read every cell before it is overwritten).
    void Grid_Operation(int op, CDS_Grid* source, int x1, int y1, int x2, int y2, int x, int y);

    // Region and disk statistics into out (see DsGridRegion.cpp for the rules).
    void Get_Sum(RValue* out, int x1, int y1, int x2, int y2);
    void Get_Mean(RValue* out, int x1, int y1, int x2, int y2);
    void Get_Max(RValue* out, int x1, int y1, int x2, int y2);
    void Get_Min(RValue* out, int x1, int y1, int x2, int y2);
    void Get_Disk_Sum(RValue* out, double cx, double cy, double r);
    void Get_Disk_Mean(RValue* out, double cx, double cy, double r);
    void Get_Disk_Max(RValue* out, double cx, double cy, double r);
    void Get_Disk_Min(RValue* out, double cx, double cy, double r);
    // Searches (x outer, y inner) for a cell equal to value within theprec: out = 1 / its x /
    // its y, else 0 / -1 / -1.
    void Value_Exists(RValue* out, int x1, int y1, int x2, int y2, const RValue* value);
    void Value_X(RValue* out, int x1, int y1, int x2, int y2, const RValue* value);
    void Value_Y(RValue* out, int x1, int y1, int x2, int y2, const RValue* value);
    void Value_Disk_Exists(RValue* out, double cx, double cy, double r, const RValue* value);
    void Value_Disk_X(RValue* out, double cx, double cy, double r, const RValue* value);
    void Value_Disk_Y(RValue* out, double cx, double cy, double r, const RValue* value);

    // 8 x width x height random exchanges of two cells.
    void Shuffle();
    // Orders the rows by the cells of column (direction 1 ascending, -1 descending); nothing
    // for a column outside the grid. Rows with equal keys end in no defined order.
    void Sort(int column, int direction);

    // Marks every cell for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 602): width, height, then the cells column by column. The caller
    // frees it.
    char* WriteToString();
    // Replaces size and cells from a text of version 602 (or 601); false, unchanged, for a text
    // of another version or a damaged one.
    bool ReadFromString(const char* text, bool legacy);

    RValue* m_pCells; // cell (x, y) is element x + y * width
    int m_width;
    int m_height;
};

// The sort's comparator state (so grid sorts do not nest).
extern int g_sortColumn;
extern int g_ascending;
extern CDS_Grid* g_pCurrGrid;
// Compares rows *a and *b (ints) by g_sortColumn of g_pCurrGrid, times g_ascending.
int FUNC_GridSort(const void* a, const void* b);
