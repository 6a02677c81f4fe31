// Grid regions and disks: the operations, statistics and searches over a rectangle of cells
// (corners in either order, clipped to the grid) or over the cells within a radius of a point.
// Cells are visited column by column: x ascending outside, y ascending inside, so the first of
// equal cells in that order wins a search, a maximum or a minimum.
#include "containers/DsGrid.h"

#include "containers/DsValues.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/ValueCompare.h"

#include <cmath>

namespace {

struct Range {
    int from;
    int to; // inclusive; empty when to < from
};

Range RegionRange(int a, int b, int size)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    return {lo > 0 ? lo : 0, hi < size - 1 ? hi : size - 1};
}

// floor(c - r) to ceil(c + r), clipped; empty for NaN.
Range DiskRange(double c, double r, int size)
{
    const double lo = std::floor(c - r);
    const double hi = std::ceil(c + r);
    if (!(lo <= hi))
        return {0, -1};
    return {lo > 0 ? (lo < size ? (int)lo : size) : 0, hi < size - 1 ? (hi > -1 ? (int)hi : -1) : size - 1};
}

// f(x, y, cell) is called for each cell until it returns false; f is taken by reference, so a
// functor keeps what it gathered.
template <class F>
void ForRegion(CDS_Grid* g, int x1, int y1, int x2, int y2, F&& f)
{
    const Range xs = RegionRange(x1, x2, g->m_width);
    const Range ys = RegionRange(y1, y2, g->m_height);
    for (int x = xs.from; x <= xs.to; ++x) {
        for (int y = ys.from; y <= ys.to; ++y) {
            if (!f(x, y, &g->m_pCells[x + y * g->m_width]))
                return;
        }
    }
}

template <class F>
void ForDisk(CDS_Grid* g, double cx, double cy, double r, F&& f)
{
    const Range xs = DiskRange(cx, r, g->m_width);
    const Range ys = DiskRange(cy, r, g->m_height);
    for (int x = xs.from; x <= xs.to; ++x) {
        for (int y = ys.from; y <= ys.to; ++y) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && !f(x, y, &g->m_pCells[x + y * g->m_width]))
                return;
        }
    }
}

void SetReal(RValue* out, double d)
{
    FREE_RValue(out);
    RV_SetReal(out, d);
}

bool IsString(const RValue* v)
{
    return v->kind == KIND_STRING;
}

// The best cell of a walk: strictly greater (sign 1) or less (sign -1) replaces it. A mix of
// strings and other values is warned about once (in release mode only a string meeting a
// non-string best counts).
struct Best {
    int sign;
    RValue* best = nullptr;
    bool mixed = false;

    bool operator()(int, int, RValue* cell)
    {
        if (!best) {
            best = cell;
            return true;
        }
        if (IsString(cell) != IsString(best) && (g_DebugMode || IsString(cell)))
            mixed = true;
        if (KZCompareVal(*cell, *best, theprec) * sign > 0)
            best = cell;
        return true;
    }

    void Store(RValue* out, const char* name)
    {
        if (!best)
            return;
        if (mixed)
            rel_csol->Output("Warning:: %s called on grid with mix of strings and numerical values\n", name);
        ASSIGN_RValue(out, best);
    }
};

// Sum and count of the cells whose kind word is exactly a number.
struct NumberSum {
    double sum = 0.0;
    int count = 0;

    bool operator()(int, int, RValue* cell)
    {
        if (cell->kind == KIND_NUMBER) {
            sum += cell->val;
            ++count;
        }
        return true;
    }
};

// The first cell equal to value: what = 0 exists, 1 its x, 2 its y.
struct Search {
    const RValue* value;
    int what;
    double found;

    bool operator()(int x, int y, RValue* cell)
    {
        if (KZCompareVal(*cell, *value, theprec) != 0)
            return true;
        found = what == 0 ? 1.0 : (what == 1 ? x : y);
        return false;
    }
};

} // namespace

void CDS_Grid::Region_Operation(int op, int x1, int y1, int x2, int y2, const RValue* value)
{
    ForRegion(this, x1, y1, x2, y2, [&](int, int, RValue* cell) {
        DoOperation(op, cell, value);
        return true;
    });
}

void CDS_Grid::Disk_Operation(int op, double cx, double cy, double r, const RValue* value)
{
    ForDisk(this, cx, cy, r, [&](int, int, RValue* cell) {
        DoOperation(op, cell, value);
        return true;
    });
}

void CDS_Grid::Grid_Operation(int op, CDS_Grid* source, int x1, int y1, int x2, int y2, int x, int y)
{
    if (!source)
        return;
    // One axis: the source range and the destination of its start, cut so it lands inside.
    auto axis = [](int a, int b, int at, int sourceSize, int size, int64_t& s0, int64_t& s1, int64_t& d0) {
        const int64_t lo = a < b ? a : b;
        const int64_t hi = a < b ? b : a;
        s0 = (lo > 0 ? lo : 0) + (at < 0 ? -(int64_t)at : 0);
        s1 = hi < sourceSize - 1 ? hi : sourceSize - 1;
        d0 = at > 0 ? at : 0;
        if (s1 - s0 + d0 >= size)
            s1 = size - 1 - d0 + s0;
    };
    int64_t sx0, sx1, dx0, sy0, sy1, dy0;
    axis(x1, x2, x, source->m_width, m_width, sx0, sx1, dx0);
    axis(y1, y2, y, source->m_height, m_height, sy0, sy1, dy0);
    if (sx0 > sx1 || sy0 > sy1)
        return;
    // Walk away from the overlap so every source cell is read before it is overwritten.
    const bool leftward = dx0 > sx0;
    const bool upward = dy0 > sy0;
    for (int64_t i = 0; i <= sx1 - sx0; ++i) {
        const int64_t sx = leftward ? sx1 - i : sx0 + i;
        const int64_t dx = sx - sx0 + dx0;
        for (int64_t j = 0; j <= sy1 - sy0; ++j) {
            const int64_t sy = upward ? sy1 - j : sy0 + j;
            const int64_t dy = sy - sy0 + dy0;
            RValue* from = source->Get((int)sx, (int)sy);
            RValue* to = Get((int)dx, (int)dy);
            if (from && to)
                DoOperation(op, to, from);
        }
    }
}

void CDS_Grid::Get_Sum(RValue* out, int x1, int y1, int x2, int y2)
{
    double sum = 0.0;
    ForRegion(this, x1, y1, x2, y2, [&](int, int, RValue* cell) {
        sum += KZGetReal(cell, 0);
        return true;
    });
    SetReal(out, sum);
}

void CDS_Grid::Get_Mean(RValue* out, int x1, int y1, int x2, int y2)
{
    NumberSum n;
    ForRegion(this, x1, y1, x2, y2, n);
    SetReal(out, n.count > 0 ? n.sum / n.count : 0.0);
}

void CDS_Grid::Get_Max(RValue* out, int x1, int y1, int x2, int y2)
{
    Best b{1};
    ForRegion(this, x1, y1, x2, y2, b);
    b.Store(out, "ds_grid_get_max");
}

void CDS_Grid::Get_Min(RValue* out, int x1, int y1, int x2, int y2)
{
    Best b{-1};
    ForRegion(this, x1, y1, x2, y2, b);
    b.Store(out, "ds_grid_get_min");
}

void CDS_Grid::Get_Disk_Sum(RValue* out, double cx, double cy, double r)
{
    NumberSum n;
    ForDisk(this, cx, cy, r, n);
    SetReal(out, n.sum);
}

void CDS_Grid::Get_Disk_Mean(RValue* out, double cx, double cy, double r)
{
    NumberSum n;
    ForDisk(this, cx, cy, r, n);
    SetReal(out, n.count > 0 ? n.sum / n.count : 0.0);
}

void CDS_Grid::Get_Disk_Max(RValue* out, double cx, double cy, double r)
{
    Best b{1};
    ForDisk(this, cx, cy, r, b);
    b.Store(out, "ds_grid_get_max");
}

void CDS_Grid::Get_Disk_Min(RValue* out, double cx, double cy, double r)
{
    Best b{-1};
    ForDisk(this, cx, cy, r, b);
    b.Store(out, "ds_grid_get_disk_min");
}

void CDS_Grid::Value_Exists(RValue* out, int x1, int y1, int x2, int y2, const RValue* value)
{
    Search s{value, 0, 0.0};
    ForRegion(this, x1, y1, x2, y2, s);
    SetReal(out, s.found);
}

void CDS_Grid::Value_X(RValue* out, int x1, int y1, int x2, int y2, const RValue* value)
{
    Search s{value, 1, -1.0};
    ForRegion(this, x1, y1, x2, y2, s);
    SetReal(out, s.found);
}

void CDS_Grid::Value_Y(RValue* out, int x1, int y1, int x2, int y2, const RValue* value)
{
    Search s{value, 2, -1.0};
    ForRegion(this, x1, y1, x2, y2, s);
    SetReal(out, s.found);
}

void CDS_Grid::Value_Disk_Exists(RValue* out, double cx, double cy, double r, const RValue* value)
{
    Search s{value, 0, 0.0};
    ForDisk(this, cx, cy, r, s);
    SetReal(out, s.found);
}

void CDS_Grid::Value_Disk_X(RValue* out, double cx, double cy, double r, const RValue* value)
{
    Search s{value, 1, -1.0};
    ForDisk(this, cx, cy, r, s);
    SetReal(out, s.found);
}

void CDS_Grid::Value_Disk_Y(RValue* out, double cx, double cy, double r, const RValue* value)
{
    Search s{value, 2, -1.0};
    ForDisk(this, cx, cy, r, s);
    SetReal(out, s.found);
}
