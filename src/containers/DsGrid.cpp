// The grid container: sizing, cell access, copies, shuffling, row sorting and the text form.
// The cell block holds width x height counted copies; sizes are checked before anything is
// allocated, and every cell access checks its coordinates.
#include "containers/DsGrid.h"

#include "containers/DsValues.h"
#include "containers/Stream.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Random.h"
#include "core/ValueCompare.h"

#include <cstring>
#include <utility>

// Holds a grid as one block of values laid out row by row, and rebuilds that block whenever the
// size changes. SetSize, Resize and ReadFromString finish the new block before giving up the old
// one, so a failure leaves the grid as it was. Sort works on row numbers first and moves the cells
// afterwards; its comparator takes only two pointers, so the column, direction and grid reach it
// through these globals. The text form runs column by column, across the memory order.
int g_sortColumn = 0;
int g_ascending = 1;
CDS_Grid* g_pCurrGrid = nullptr;

namespace {

// A zeroed block of width x height cells (the number 0 each); null for no cells. False when the
// size is refused or the block cannot be had.
bool NewCells(int width, int height, RValue** cells)
{
    *cells = nullptr;
    // The product is taken in 64 bits: 65536 x 65536 is 2^32, whose low 32 bits are all zero and
    // would look like an empty grid. The limit also keeps cell indexes within an int.
    if (width < 0 || height < 0 || (int64_t)width * height > 0x7FFFFFFF)
        return false;
    const size_t n = (size_t)width * (size_t)height;
    // No cells is a success with a null block, so callers must test the result and not the
    // pointer.
    if (n == 0)
        return true;
    *cells = (RValue*)KZ_ALLOC(n * sizeof(RValue), true);
    return *cells != nullptr;
}

void FreeCells(RValue* cells, int64_t n)
{
    // Each value gives up what it refers to before the block that holds it goes.
    for (int64_t i = 0; i < n; ++i)
        FREE_RValue(&cells[i]);
    KZ_FREE(cells);
}

// Stable merge sort of n ints by cmp; bounded whatever the comparator says (container
// comparisons with a tolerance are not transitive).
void MergeSort(int* items, int* scratch, int n, int (*cmp)(const void*, const void*))
{
    if (n < 2)
        return;
    const int half = n / 2;
    MergeSort(items, scratch, half, cmp);
    MergeSort(items + half, scratch, n - half, cmp);
    int i = 0, j = half, k = 0;
    // The right half wins only when strictly less, so ties keep their order. Keys 5, 3, 5 in rows
    // 0, 1, 2 give the order 1, 0, 2.
    while (i < half && j < n)
        scratch[k++] = cmp(&items[j], &items[i]) < 0 ? items[j++] : items[i++];
    while (i < half)
        scratch[k++] = items[i++];
    while (j < n)
        scratch[k++] = items[j++];
    memcpy(items, scratch, (size_t)n * sizeof(int));
}

} // namespace

CDS_Grid::CDS_Grid(int width, int height) : m_pCells(nullptr), m_width(0), m_height(0)
{
    // SetSize releases the block described by the members, so they must already be null and 0
    // here.
    SetSize(width, height);
}

CDS_Grid::~CDS_Grid()
{
    FreeCells(m_pCells, (int64_t)m_width * m_height);
    m_pCells = nullptr;
    m_width = m_height = 0;
}

bool CDS_Grid::SetSize(int width, int height)
{
    RValue* cells = nullptr;
    if (!NewCells(width, height, &cells))
        return false;
    FreeCells(m_pCells, (int64_t)m_width * m_height);
    m_pCells = cells;
    m_width = width;
    m_height = height;
    return true;
}

bool CDS_Grid::Set(int x, int y, const RValue* value)
{
    RValue* cell = Get(x, y);
    if (!cell)
        return false;
    ASSIGN_RValue(cell, value);
    return true;
}

bool CDS_Grid::Resize(int width, int height)
{
    RValue* cells = nullptr;
    if (!NewCells(width, height, &cells))
        return false;
    // Only the overlap is copied, and each side is indexed with its own width: going from 3 x 2 to
    // 2 x 4, cell (1, 1) moves from element 4 to element 3.
    const int w = width < m_width ? width : m_width;
    const int h = height < m_height ? height : m_height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            COPY_RValue(&cells[x + y * width], &m_pCells[x + y * m_width]);
    }
    FreeCells(m_pCells, (int64_t)m_width * m_height);
    m_pCells = cells;
    m_width = width;
    m_height = height;
    return true;
}

void CDS_Grid::Clear(const RValue* value)
{
    RValue copy;
    COPY_RValue(&copy, value); // value may be one of the cells
    const int64_t n = (int64_t)m_width * m_height;
    for (int64_t i = 0; i < n; ++i)
        ASSIGN_RValue(&m_pCells[i], &copy);
    FREE_RValue(&copy);
}

void CDS_Grid::Assign(const CDS_Grid* other)
{
    // A grid assigned to itself must stop here, because SetSize would replace the cells before
    // they were read.
    if (!other || other == this || !SetSize(other->m_width, other->m_height))
        return;
    const int64_t n = (int64_t)m_width * m_height;
    for (int64_t i = 0; i < n; ++i)
        COPY_RValue(&m_pCells[i], &other->m_pCells[i]);
}

void CDS_Grid::Cell_Operation(int id, int op, int x, int y, const RValue* value)
{
    RValue* cell = Get(x, y);
    if (!cell) {
        rel_csol->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", id, x, y, m_width, m_height);
        return;
    }
    DoOperation(op, cell, value);
}

void CDS_Grid::Shuffle()
{
    // An empty grid gives 0 rounds, so no random number is drawn for a size of 0; a 3 x 2 grid
    // gives 48.
    const int64_t rounds = (int64_t)m_width * m_height * 8;
    for (int64_t r = 0; r < rounds; ++r) {
        // All four numbers are drawn even when the exchange is then skipped; another drawing order
        // would give another result from the same random sequence.
        const int x1 = (int)KZRandom(m_width);
        const int x2 = (int)KZRandom(m_width);
        const int y1 = (int)KZRandom(m_height);
        const int y2 = (int)KZRandom(m_height);
        if (x1 == x2 && y1 == y2)
            continue;
        std::swap(m_pCells[x1 + y1 * m_width], m_pCells[x2 + y2 * m_width]);
    }
}

int FUNC_GridSort(const void* a, const void* b)
{
    CDS_Grid* g = g_pCurrGrid;
    // a and b point to row numbers, not cells: column 1 of row 2 in a grid 3 wide is element 7.
    const RValue& ra = g->m_pCells[g_sortColumn + *(const int*)a * g->m_width];
    const RValue& rb = g->m_pCells[g_sortColumn + *(const int*)b * g->m_width];
    return KZCompareVal(ra, rb, theprec) * g_ascending;
}

void CDS_Grid::Sort(int column, int direction)
{
    // The comparator does not check the column, so it has to be inside the grid before sorting
    // starts.
    if (column < 0 || column >= m_width || m_height < 2)
        return;
    const size_t rows = (size_t)m_height;
    // One block serves twice: the first half holds the row order, the second is scratch space for
    // the merge.
    int* order = (int*)KZ_ALLOC(rows * 2 * sizeof(int), false);
    RValue* copy = (RValue*)KZ_ALLOC((size_t)m_width * rows * sizeof(RValue), false);
    if (order && copy) {
        for (int i = 0; i < m_height; ++i)
            order[i] = i;
        g_sortColumn = column;
        g_ascending = direction;
        g_pCurrGrid = this;
        MergeSort(order, order + rows, m_height, FUNC_GridSort);
        g_pCurrGrid = nullptr;
        // Cells move whole: no reference changes.
        memcpy(copy, m_pCells, (size_t)m_width * rows * sizeof(RValue));
        // order[i] is the old row that belongs at row i. Rows are read from the copy because the
        // grid's own may already be overwritten; those that stay in place are skipped.
        for (int i = 0; i < m_height; ++i) {
            if (order[i] != i)
                memcpy(&m_pCells[i * m_width], &copy[order[i] * m_width], (size_t)m_width * sizeof(RValue));
        }
    }
    KZ_FREE(order);
    KZ_FREE(copy);
}

void CDS_Grid::Mark4GC(unsigned char* markMap, int length)
{
    const int64_t n = (int64_t)m_width * m_height;
    for (int64_t i = 0; i < n; ++i)
        DS_MarkValue(&m_pCells[i], markMap, length);
}

char* CDS_Grid::WriteToString()
{
    CStream s(0);
    s.WriteInteger(602);
    s.WriteInteger(m_width);
    s.WriteInteger(m_height);
    // A 2 x 2 grid is written as elements 0, 2, 1, 3; ReadFromString must loop in the same order.
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y)
            WriteValue(&s, &m_pCells[x + y * m_width]);
    }
    return DS_StreamToText(&s);
}

bool CDS_Grid::ReadFromString(const char* text, bool legacy)
{
    CStream s(0);
    int32_t version = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 601 && version != 602))
        return false;
    const int mode = DS_ReadMode(version == 601, legacy);
    // Width and height take 4 bytes each.
    if (s.Remaining() < 8)
        return false;
    const int32_t width = s.ReadInteger();
    const int32_t height = s.ReadInteger();
    // The fewest bytes one cell can take in this mode. With 40 bytes left and 4 per cell, a size
    // above 10 cells is refused before anything is allocated for it.
    const int64_t smallest = mode == DS_READ_LEGACY ? 16 : 4;
    if (width < 0 || height < 0 || (int64_t)width * height > s.Remaining() / smallest)
        return false;
    // Cells are read into a temporary grid, so a damaged value part way through discards that grid
    // and leaves this one alone.
    CDS_Grid read(0, 0);
    if (!read.SetSize(width, height))
        return false;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!ReadValue(&read.m_pCells[x + y * width], &s, mode))
                return false;
        }
    }
    // After the exchange the temporary grid holds the old cells with their old size, and its
    // destructor releases them.
    std::swap(m_pCells, read.m_pCells);
    std::swap(m_width, read.m_width);
    std::swap(m_height, read.m_height);
    return true;
}
