// Motion-planning grids: the grid table, marking cells, and the breadth-first search that
// writes a shortest cell route into a path.
//
// The search marks each reached cell with its distance from the start plus 1 in the grid's own
// cell array and sets those back to 0 before it returns, so between searches the cells hold
// only 0 and -1. Its queue is one power-of-two ring buffer shared by all grids and kept for the
// whole run: once grown, a search allocates nothing for the queue.

#include "gameplay/MotionGrid.h"

#include "containers/DsGrid.h"
#include "containers/DsTables.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameplay/Path.h"
#include "render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The two values a cell holds outside a search. While a search runs, a positive value marks a
// reached cell; it differs from both, so it reads neither as a wall nor as free.
constexpr int BLOCKED = -1;
constexpr int FREE = 0;
constexpr float ROUTE_SPEED = 100.0f;
constexpr uint32_t COLOUR_BLOCKED = 255;   // red
constexpr uint32_t COLOUR_FREE = 32768;    // green
// Must be a power of two: the queue wraps its indexes with size - 1 as a bit mask, and doubling
// keeps that property.
constexpr int QUEUE_FIRST_SIZE = 4096;
// Coordinates are kept within this before they are made integers (far beyond any grid).
constexpr double COORD_LIMIT = 1e15;

// The grid table: null marks a free id.
CGrid** gridstruct = nullptr;
// Length of the table, free slots included. It grows by one at a time and goes back to 0 only in
// FINALIZE_Motion_Grid.
int gridcount = 0;

// The search queue: cell indexes from g_path_tail (oldest) to g_path_head (next write).
int* g_pPathBuff = nullptr;
// Entries the queue has room for; 0 or less means that no buffer exists yet.
int g_path_currsize = -1;
int g_path_head = 0;
int g_path_tail = 0;
// Entries waiting. It ends the search loop at 0 and tells ReallocQueue how many to move.
int g_path_queue_count = 0;

// The route of the last search, goal first; kept so that a search allocates nothing for it
// once it has grown.
std::vector<SPathPoint> s_route;

// Appends a cell, growing the buffer when it is missing or full. One slot stays unused so that
// head equal to tail can only mean empty: 4096 slots hold 4095 cells. False means the buffer could
// not grow and the cell was not queued.
bool QueuePush(int cell)
{
    if (g_path_currsize <= 0 || ((g_path_head + 1) & (g_path_currsize - 1)) == g_path_tail) {
        CGrid::ReallocQueue();
        // ReallocQueue returns nothing and changes nothing on failure, so the same test tells
        // whether there is room now.
        if (g_path_currsize <= 0 || ((g_path_head + 1) & (g_path_currsize - 1)) == g_path_tail)
            return false;
    }
    g_pPathBuff[g_path_head] = cell;
    g_path_head = (g_path_head + 1) & (g_path_currsize - 1);
    ++g_path_queue_count;
    return true;
}

// Takes the oldest cell. It does not test for an empty queue; the caller must see
// g_path_queue_count above 0 first.
int QueuePop()
{
    const int cell = g_pPathBuff[g_path_tail];
    g_path_tail = (g_path_tail + 1) & (g_path_currsize - 1);
    --g_path_queue_count;
    return cell;
}

} // namespace

// ---- CGrid ----

CGrid::CGrid(int left, int top, int cellWidth, int cellHeight, int columns, int rows)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_columns(columns), m_rows(rows),
      m_cellCount(columns * rows)
{
    m_cells = (int*)MemoryManager::Alloc(sizeof(int) * (size_t)m_cellCount, __FILE__, __LINE__, true);
    // Without storage the grid becomes 0 by 0, so the range checks of the other methods turn every
    // access away.
    if (!m_cells && m_cellCount > 0)
        m_columns = m_rows = m_cellCount = 0;
}

CGrid::~CGrid() { MemoryManager::Free(m_cells); }

// Outside the grid counts as blocked. Cells are stored column by column: with 5 rows, cell (2, 3)
// is at 2 * 5 + 3 = 13.
int CGrid::GetCell(int X, int Y) const
{
    if (X < 0 || X >= m_columns || Y < 0 || Y >= m_rows)
        return BLOCKED;
    return m_cells[X * m_rows + Y];
}

void CGrid::SetCell(int X, int Y, int value)
{
    if (X >= 0 && X < m_columns && Y >= 0 && Y < m_rows)
        Cell(X, Y) = value;
}

void CGrid::SetAll(int value) { std::fill(m_cells, m_cells + m_cellCount, value); }

// Turns two coordinates, in either order, into the inclusive range of cells they cover, clipped to
// the grid. With origin 0, size 32 and 10 cells, 100 and 40 give cells 1 to 3. False, with first
// and last left unset, for a NaN or a range wholly outside.
bool CGrid::Span(float lo, float hi, int origin, int size, int count, int& first, int& last)
{
    if (std::isnan(lo) || std::isnan(hi))
        return false;
    // Integer division truncates towards zero: a point less than one cell before the origin
    // still falls in cell 0.
    auto cellOf = [origin, size](float v) {
        // Clamped as a double first, because converting an infinite or huge value to an integer is
        // undefined.
        const double d = std::clamp((double)v - origin, -COORD_LIMIT, COORD_LIMIT);
        return (int64_t)d / size;
    };
    const int64_t a = std::max<int64_t>(cellOf(std::min(lo, hi)), 0);
    const int64_t b = std::min<int64_t>(cellOf(std::max(lo, hi)), (int64_t)count - 1);
    // A range wholly before the grid ends below 0 and one wholly after it starts past count - 1;
    // both leave a above b.
    if (a > b)
        return false;
    first = (int)a;
    last = (int)b;
    return true;
}

void CGrid::SetRectangle(float x1, float y1, float x2, float y2, int value)
{
    int X1, X2, Y1, Y2;
    if (!Span(x1, x2, m_left, m_cellWidth, m_columns, X1, X2) || !Span(y1, y2, m_top, m_cellHeight, m_rows, Y1, Y2))
        return;
    // A column's cells lie next to each other, so each column is one fill; the + 1 includes row
    // Y2.
    for (int X = X1; X <= X2; ++X)
        std::fill(&Cell(X, Y1), &Cell(X, Y2) + 1, value);
}

// Blocks the cells under the instance's bounding box or, if precise, those of them where its
// collision test hits. It never frees a cell, so marks from earlier calls stay. The instance must
// not be null.
void CGrid::AddInstance(CInstance* inst, bool precise)
{
    // A dirty box no longer matches the instance and would mark the wrong cells.
    if (inst->i_bboxdirty)
        inst->Compute_BoundingBox(true);
    const tagKZRECT box = inst->i_bbox;
    int X1, X2, Y1, Y2;
    if (!Span((float)box.left, (float)box.right, m_left, m_cellWidth, m_columns, X1, X2)
        || !Span((float)box.top, (float)box.bottom, m_top, m_cellHeight, m_rows, Y1, Y2))
        return;
    for (int X = X1; X <= X2; ++X) {
        for (int Y = Y1; Y <= Y2; ++Y) {
            int& cell = Cell(X, Y);
            if (!precise) {
                cell = BLOCKED;
                continue;
            }
            // The collision test could not change this cell, so it is skipped.
            if (cell == BLOCKED)
                continue;
            const float cx1 = (float)(m_left + (int64_t)X * m_cellWidth);
            const float cy1 = (float)(m_top + (int64_t)Y * m_cellHeight);
            // The last pixel of the cell, not the first of the next: with left 0 and width 32,
            // cell 1 is tested from 32 to 63.
            const float cx2 = (float)(m_left + (int64_t)(X + 1) * m_cellWidth - 1);
            const float cy2 = (float)(m_top + (int64_t)(Y + 1) * m_cellHeight - 1);
            if (inst->Collision_Rectangle(cx1, cy1, cx2, cy2, true))
                cell = BLOCKED;
        }
    }
}

// Finds the cell of a point. Unlike Span it does not clip: a point before the origin or on the far
// edge is refused, and the negated test refuses NaN too.
bool CGrid::CellOf(float x, float y, int& X, int& Y) const
{
    const double dx = (double)x - m_left, dy = (double)y - m_top;
    if (!(dx >= 0.0 && dx < (double)m_cellWidth * m_columns && dy >= 0.0 && dy < (double)m_cellHeight * m_rows))
        return false;
    // Keeps the index in the grid should the division round up to the column count.
    X = std::min((int)(dx / m_cellWidth), m_columns - 1);
    Y = std::min((int)(dy / m_cellHeight), m_rows - 1);
    return true;
}

// Spreads from the start over free cells until the goal comes out of the queue, then has WritePath
// follow the marks back. A diagonal step counts as one, like a straight step. False, with the path
// untouched, if either end is outside or blocked, the goal cannot be reached, or the queue cannot
// grow.
bool CGrid::FindPath(CPath* path, float xstart, float ystart, float xgoal, float ygoal, bool diagonal)
{
    if (!path)
        return false;
    // A search that ends at its goal can leave cells waiting, so the queue is emptied here.
    g_path_head = g_path_tail = g_path_queue_count = 0;
    int sx, sy, gx, gy;
    // CellOf must succeed before Cell is read. An empty grid also stops here, so rows is never 0
    // in the divisions below.
    if (!CellOf(xstart, ystart, sx, sy) || Cell(sx, sy) == BLOCKED || !CellOf(xgoal, ygoal, gx, gy)
        || Cell(gx, gy) == BLOCKED)
        return false;

    const int rows = m_rows, last = m_columns - 1;
    const int start = sx * rows + sy, goal = gx * rows + gy;
    int* cells = m_cells;
    // The start counts from 1 because 0 would make it look free and let it be reached again.
    cells[start] = 1;
    bool found = false, queued = QueuePush(start);
    while (queued && g_path_queue_count > 0) {
        const int c = QueuePop();
        if (c == goal) {
            found = true;
            break;
        }
        const int X = c / rows, Y = c % rows, next = cells[c] + 1;
        // Every neighbour is judged before any is marked.
        const bool l = X > 0 && cells[c - rows] == FREE;
        // Free also means not yet reached, so a cell is marked and queued at most once in a
        // search.
        const bool r = X < last && cells[c + rows] == FREE;
        // Without the Y tests the index would slip into the next column: with 5 rows, cell (2, 0)
        // is 10, and 9 is (1, 4).
        const bool u = Y > 0 && cells[c - 1] == FREE;
        const bool d = Y < rows - 1 && cells[c + 1] == FREE;
        // A diagonal step is taken only where both straight steps beside it are open too.
        const bool ld = diagonal && l && d && cells[c - rows + 1] == FREE;
        const bool lu = diagonal && l && u && cells[c - rows - 1] == FREE;
        const bool rd = diagonal && r && d && cells[c + rows + 1] == FREE;
        const bool ru = diagonal && r && u && cells[c + rows - 1] == FREE;
        // Some of these indexes may lie outside the grid; the flags in open, in the same order,
        // decide which are used.
        const int around[8] = {c - rows, c + rows, c - 1, c + 1, c - rows + 1, c - rows - 1, c + rows + 1, c + rows - 1};
        const bool open[8] = {l, r, u, d, ld, lu, rd, ru};
        for (int k = 0; k < 8 && queued; ++k) {
            if (open[k]) {
                cells[around[k]] = next;
                queued = QueuePush(around[k]);
            }
        }
    }
    // Must come before the marks are cleared, since WritePath reads them.
    if (found)
        WritePath(path, goal, xstart, ystart, xgoal, ygoal, diagonal);
    for (int i = 0; i < m_cellCount; ++i)
        if (cells[i] > 0)
            cells[i] = FREE;
    return found;
}

// Builds the route from the marks, which must still be in place. The ends are the exact points
// given; only cells between them add their centres. If the goal holds 3, the path gets three
// points: start, one centre, goal. If both ends share a cell, it gets just the two points.
void CGrid::WritePath(CPath* path, int goal, float xstart, float ystart, float xgoal, float ygoal,
                      bool diagonal) const
{
    const int rows = m_rows;
    const int* cells = m_cells;
    s_route.clear();
    s_route.push_back(SPathPoint{xgoal, ygoal, ROUTE_SPEED});
    // Back from the goal, each time to a neighbour one step nearer the start; only the start
    // holds 1.
    for (int c = goal; cells[c] > 1;) {
        const int X = c / rows, Y = c % rows, want = cells[c] - 1;
        const bool l = X > 0, r = X < m_columns - 1, u = Y > 0, d = Y < rows - 1;
        // Straight neighbours come first and win over diagonal ones with the same mark; without
        // diagonals only these four are tried. The order differs from FindPath's, and inside must
        // match it.
        const int around[8] = {c - rows, c + rows, c - 1, c + 1, c - rows + 1, c + rows + 1, c - rows - 1, c + rows - 1};
        const bool inside[8] = {l, r, u, d, l && d, r && d, l && u, r && u};
        const int tried = diagonal ? 8 : 4;
        int k = 0;
        while (k < tried && !(inside[k] && cells[around[k]] == want))
            ++k;
        if (k == tried)
            break;
        c = around[k];
        // c is now the start cell, whose centre is left out because the exact start point follows.
        if (want == 1)
            break;
        // With left 100 and width 32, column 2 has its centre at 64 + 100 + 16 = 180. The half
        // width is a whole number, so width 5 adds 2.
        const int64_t cx = (int64_t)(c / rows) * m_cellWidth, cy = (int64_t)(c % rows) * m_cellHeight;
        s_route.push_back(SPathPoint{(float)cx + (float)m_left + (float)(m_cellWidth / 2),
                                     (float)cy + (float)m_top + (float)(m_cellHeight / 2), ROUTE_SPEED});
    }
    s_route.push_back(SPathPoint{xstart, ystart, ROUTE_SPEED});
    std::reverse(s_route.begin(), s_route.end());
    path->SetKind(0);
    path->SetClosed(false);
    path->SetPoints(s_route.data(), (int)s_route.size());
}

void CGrid::Draw() const
{
    for (int X = 0; X < m_columns; ++X) {
        for (int Y = 0; Y < m_rows; ++Y) {
            const uint32_t colour = m_cells[X * m_rows + Y] == BLOCKED ? COLOUR_BLOCKED : COLOUR_FREE;
            GR_Draw_Rectangle_Ext((float)(m_left + (int64_t)X * m_cellWidth), (float)(m_top + (int64_t)Y * m_cellHeight),
                                  (float)(m_left + (int64_t)(X + 1) * m_cellWidth),
                                  (float)(m_top + (int64_t)(Y + 1) * m_cellHeight), colour, colour, colour, colour,
                                  false);
        }
    }
}

// Doubles the queue's storage, or creates it. If the allocation fails, the old buffer and indexes
// stay valid.
void CGrid::ReallocQueue()
{
    const int size = g_path_currsize <= 0 ? QUEUE_FIRST_SIZE : g_path_currsize * 2;
    int* buffer = (int*)MemoryManager::Alloc(sizeof(int) * (size_t)size, __FILE__, __LINE__, false);
    if (!buffer)
        return;
    // The waiting entries, oldest first, move to the start of the new storage.
    for (int i = 0; i < g_path_queue_count; ++i)
        buffer[i] = g_pPathBuff[(g_path_tail + i) & (g_path_currsize - 1)];
    // The old buffer and size are needed until the copy is done: with 4096 slots and the tail at
    // 4000, entry 96 comes from slot 0.
    MemoryManager::Free(g_pPathBuff);
    g_pPathBuff = buffer;
    g_path_currsize = size;
    g_path_tail = 0;
    g_path_head = g_path_queue_count;
}

// ---- The grid table ----

namespace {

// Null for an id out of range or a free slot, which is how the functions below come to ignore
// unknown ids.
CGrid* GridOf(int id) { return id >= 0 && id < gridcount ? gridstruct[id] : nullptr; }

void Refuse(const char* why)
{
    char text[160];
    snprintf(text, sizeof text, "mp_grid_create: %s", why);
    Error_Show_Action(text, false);
}

} // namespace

// Returns the lowest free id, or -1 if the sizes are refused or the table cannot grow. After grid
// 1 of 0 to 2 is destroyed, the next grid gets id 1, so a script's old id may then name a new
// grid.
int Motion_Grid_Create(int left, int top, int columns, int rows, int cellWidth, int cellHeight)
{
    // The cell sizes are divisors in Span and CellOf, so 0 must not get through.
    if (cellWidth <= 0 || cellHeight <= 0) {
        Refuse("the cell width and height must be greater than 0");
        return -1;
    }
    if (columns < 0 || rows < 0) {
        Refuse("the number of columns and rows must not be negative");
        return -1;
    }
    // Multiplied in 64 bits: 70000 by 70000 is 4900000000, too large for an int. The constructor
    // relies on this check when it multiplies as int.
    if ((int64_t)columns * rows > MOTION_GRID_MAX_CELLS) {
        char why[96];
        snprintf(why, sizeof why, "%d x %d cells are more than %lld", columns, rows, (long long)MOTION_GRID_MAX_CELLS);
        Refuse(why);
        return -1;
    }
    int id = 0;
    while (id < gridcount && gridstruct[id])
        ++id;
    if (id == gridcount) {
        if (!MemoryManager::SetLength((void**)&gridstruct, sizeof(CGrid*) * (size_t)(gridcount + 1), __FILE__, __LINE__))
            return -1;
        gridstruct[gridcount++] = nullptr;
    }
    // The constructor takes the cell size before the counts, the reverse of this function's order.
    gridstruct[id] = new CGrid(left, top, cellWidth, cellHeight, columns, rows);
    return id;
}

// The slot is kept and set to null, so the other ids stay valid and this one can be given out
// again.
void Motion_Grid_Destroy(int id)
{
    if (CGrid* g = GridOf(id)) {
        delete g;
        gridstruct[id] = nullptr;
    }
}

void Motion_Grid_ClearAll(int id)
{
    if (CGrid* g = GridOf(id))
        g->SetAll(FREE);
}

void Motion_Grid_ClearCell(int id, int X, int Y)
{
    if (CGrid* g = GridOf(id))
        g->SetCell(X, Y, FREE);
}

void Motion_Grid_AddCell(int id, int X, int Y)
{
    if (CGrid* g = GridOf(id))
        g->SetCell(X, Y, BLOCKED);
}

int Motion_Grid_GetCell(int id, int X, int Y)
{
    const CGrid* g = GridOf(id);
    return g ? g->GetCell(X, Y) : BLOCKED;
}

void Motion_Grid_ClearRectangle(int id, float x1, float y1, float x2, float y2)
{
    if (CGrid* g = GridOf(id))
        g->SetRectangle(x1, y1, x2, y2, FREE);
}

void Motion_Grid_AddRectangle(int id, float x1, float y1, float x2, float y2)
{
    if (CGrid* g = GridOf(id))
        g->SetRectangle(x1, y1, x2, y2, BLOCKED);
}

void Motion_Grid_AddInstance(int id, CInstance* inst, bool precise)
{
    if (CGrid* g = GridOf(id))
        g->AddInstance(inst, precise);
}

bool Motion_Grid_Path(int id, CPath* path, float xstart, float ystart, float xgoal, float ygoal, bool diagonal)
{
    CGrid* g = GridOf(id);
    return g && g->FindPath(path, xstart, ystart, xgoal, ygoal, diagonal);
}

void Motion_Grid_Draw(int id)
{
    if (const CGrid* g = GridOf(id))
        g->Draw();
}

// Copies the cells as reals, -1 for blocked and 0 for free. The target must already have the same
// size; it is not resized.
void Motion_Grid_to_dsGrid(int id, int dsGrid)
{
    int32_t dsCount = 0;
    CDS_Grid** dsGrids = GetTheGrids(dsCount);
    const CGrid* g = GridOf(id);
    CDS_Grid* target = dsGrid >= 0 && dsGrid < dsCount && dsGrids ? dsGrids[dsGrid] : nullptr;
    if (!g || !target) {
        Error_Show_Action("Invalid source or destination grid", false);
        return;
    }
    if (target->GetWidth() != g->Columns() || target->GetHeight() != g->Rows()) {
        Error_Show_Action("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    RValue v;
    RV_Clear(&v);
    for (int Y = 0; Y < g->Rows(); ++Y) {
        for (int X = 0; X < g->Columns(); ++X) {
            RV_SetReal(&v, g->GetCell(X, Y));
            target->Set(X, Y, &v);
        }
    }
}

// Returns the table and the queue to their initial state, so a later grid or search starts afresh.
void FINALIZE_Motion_Grid()
{
    for (int i = 0; i < gridcount; ++i)
        delete gridstruct[i];
    MemoryManager::Free(gridstruct);
    gridstruct = nullptr;
    gridcount = 0;
    MemoryManager::Free(g_pPathBuff);
    g_pPathBuff = nullptr;
    g_path_currsize = -1;
    g_path_head = g_path_tail = g_path_queue_count = 0;
    // Swapping with an empty vector gives the storage back; clear would keep it.
    std::vector<SPathPoint>().swap(s_route);
}
