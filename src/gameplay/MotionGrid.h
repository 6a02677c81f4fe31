// Motion-planning grids (mp_grid): a room area divided into cells that are free (0) or blocked
// (-1), blocked by cell, by rectangle or under instances, and searched breadth-first for a
// shortest cell route that is written into a path. Grids live in a table by id; ids of
// destroyed grids are handed out again.
#pragma once

#include <cstdint>

class CInstance;
class CPath;

// Most cells a grid may have (64 MB of cells).
constexpr int64_t MOTION_GRID_MAX_CELLS = int64_t(1) << 24;

class CGrid {
public:
    // A grid of columns x rows free cells; the caller has checked the sizes.
    CGrid(int left, int top, int cellWidth, int cellHeight, int columns, int rows);
    virtual ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // Cell (X, Y), -1 outside the grid.
    int GetCell(int X, int Y) const;
    // Sets cell (X, Y) when it lies inside the grid.
    void SetCell(int X, int Y, int value);
    // Every cell set to value.
    void SetAll(int value);
    // Sets the cells under the rectangle (corners in either order).
    void SetRectangle(float x1, float y1, float x2, float y2, int value);
    // Blocks the cells under the instance's bounding box; precise: only the cells its mask
    // touches.
    void AddInstance(CInstance* inst, bool precise);
    // Writes a shortest route from start to goal through free cells into path (straight, open:
    // the start, the centres of the cells passed, the goal). False, path untouched, when start
    // or goal lies outside the grid or on a blocked cell, or no route exists.
    bool FindPath(CPath* path, float xstart, float ystart, float xgoal, float ygoal, bool diagonal);
    // Draws every cell, red when blocked and green when free.
    void Draw() const;

    // Grows the shared search queue: doubled (4096 entries at first), the waiting entries moved
    // to its start.
    static void ReallocQueue();

private:
    int& Cell(int X, int Y) { return m_cells[X * m_rows + Y]; }
    // The cell range of the span [lo, hi] on one axis, clipped to the grid; false when empty.
    static bool Span(float lo, float hi, int origin, int size, int count, int& first, int& last);
    // The cell (X, Y) of a point; false when it lies outside the grid.
    bool CellOf(float x, float y, int& X, int& Y) const;
    void WritePath(CPath* path, int goal, float xstart, float ystart, float xgoal, float ygoal, bool diagonal) const;

    int m_left, m_top, m_cellWidth, m_cellHeight, m_columns, m_rows;
    int* m_cells = nullptr;
    int m_cellCount = 0;
};

// Grid ids are slots of the table; an id without a grid makes every operation below do
// nothing (and the getter answer -1).

// The new grid's id; -1, with a message, for a cell size of 0 or less, negative columns or
// rows, or more than MOTION_GRID_MAX_CELLS cells.
int Motion_Grid_Create(int left, int top, int columns, int rows, int cellWidth, int cellHeight);
// Deletes the grid; its id may be handed out again.
void Motion_Grid_Destroy(int id);
// Every cell free.
void Motion_Grid_ClearAll(int id);
// Cell (X, Y) free or blocked.
void Motion_Grid_ClearCell(int id, int X, int Y);
void Motion_Grid_AddCell(int id, int X, int Y);
// Cell (X, Y): 0 free, -1 blocked; -1 outside the grid.
int Motion_Grid_GetCell(int id, int X, int Y);
// The cells under the rectangle free or blocked.
void Motion_Grid_ClearRectangle(int id, float x1, float y1, float x2, float y2);
void Motion_Grid_AddRectangle(int id, float x1, float y1, float x2, float y2);
// The cells under the instance blocked (CGrid::AddInstance).
void Motion_Grid_AddInstance(int id, CInstance* inst, bool precise);
// CGrid::FindPath on the grid; false without one.
bool Motion_Grid_Path(int id, CPath* path, float xstart, float ystart, float xgoal, float ygoal, bool diagonal);
// Draws the grid.
void Motion_Grid_Draw(int id);
// Copies the cells (0 or -1) into the ds_grid of that id, which must be of the same size.
void Motion_Grid_to_dsGrid(int id, int dsGrid);
// Deletes every grid and the search queue (shutdown).
void FINALIZE_Motion_Grid();
