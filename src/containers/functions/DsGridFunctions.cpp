// The grid script functions: two-dimensional arrays of values named by grid ids, with cell,
// region (rectangle), disk (circle) and grid-to-grid operations, statistics and searches. Each
// function checks the id and makes one call of CDS_Grid, holding the data-structure lock while
// it uses the grid. ds_grid_set and ds_grid_get come in two forms: while the game runs in
// debug mode they check the cell and print a console line for one outside the grid; in release
// mode they skip the messages (but never touch memory outside the grid).
#include "containers/functions/DsGridFunctions.h"

#include "containers/DsGrid.h"
#include "containers/DsTables.h"
#include "containers/functions/DsFunctionSupport.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"

namespace {

// What the compiled-code read hands back for a cell it cannot give.
const RValue s_undefined = {{0.0}, 0, KIND_UNDEFINED};

// The cell (x, y) of grid id for a checked access, or null after the report (the id message,
// or the console line for a cell outside the grid).
RValue* CheckedCell(int32_t id, int32_t x, int32_t y, bool writing)
{
    // Callers take the data-structure lock before this lookup. The pointer handed back is the
    // grid's own cell and not a copy, so writing through it changes the grid.
    CDS_Grid* grid = DS_GetGrid(id);
    if (!grid) {
        DS_ReportInvalidId();
        return nullptr;
    }
    // Get makes the bounds test and gives null for a cell outside. In a grid 4 wide and 3 high, x
    // runs from 0 to 3 and y from 0 to 2, so a write to (4, 0) prints [4,0] with size [4,3].
    RValue* cell = grid->Get(x, y);
    if (!cell)
        rel_csol->Output("Grid %d, index out of bounds %s [%d,%d] - size is [%d,%d]\n", id, writing ? "writing" : "reading", x, y,
            grid->GetWidth(), grid->GetHeight());
    return cell;
}

// The cell for an unchecked access: null, silently, for an invalid id or a cell outside.
RValue* UncheckedCell(int32_t id, int32_t x, int32_t y)
{
    // The id and the cell are still tested here. Only the messages are left out, so a caller must
    // check for null before it uses the cell.
    CDS_Grid* grid = DS_GetGrid(id);
    return grid ? grid->Get(x, y) : nullptr;
}

void F_DsGridCreate(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Goes through the entry that compiled code uses, so both ways of creating a grid share one
    // body. The new id reaches the script as a real number.
    Result_SetReal(result, KZQSL_ds_grid_create(KZGetInt32(args, 0), KZGetInt32(args, 1)));
}

void F_DsGridDestroy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // DS_DestroyGrid finds the grid and removes it; a false return is what raises the id message.
    if (!DS_DestroyGrid(KZGetInt32(args, 0)))
        DS_ReportInvalidId();
}

void F_DsGridCopy(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // One lock covers both lookups and the copy, so no other holder of the lock can destroy either
    // grid in between.
    DS_AutoMutex lock;
    CDS_Grid* grid = DS_GetGrid(KZGetInt32(args, 0));
    // The source is looked up only when the target exists. The single null test below therefore
    // covers both ids, and two bad ids give one message.
    CDS_Grid* source = grid ? DS_GetGrid(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    grid->Assign(source);
}

void F_DsGridResize(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    CDS_Grid* grid = Ds_Container(args, DS_GetGrid);
    if (!grid)
        return;
    const int32_t w = KZGetInt32(args, 1), h = KZGetInt32(args, 2);
    // Zero and negative sizes are refused before the grid is touched: a resize to 0 by 5 shows the
    // error and leaves the old size and cells in place.
    if (w <= 0 || h <= 0)
        return Error_Show_Action("Error: Can not resize a grid with a dimension of <=0\n", true);
    grid->Resize(w, h);
}

void F_DsGridWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The result is set first, so an id that names no grid yields 0 besides the message from
    // Ds_Container.
    Result_SetReal(result, 0.0);
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        Result_SetReal(result, grid->GetWidth());
}

void F_DsGridHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // As for the width, 0 stands as the answer when the id names no grid.
    Result_SetReal(result, 0.0);
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        Result_SetReal(result, grid->GetHeight());
}

void F_DsGridClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // args[1] is the fill value. It is passed as a script value and not converted to a number, so
    // text can fill a grid too.
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Clear(&args[1]);
}

void F_DsGridSet_debug(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // CheckedCell has already reported a bad id or cell when it gives null, so the write is simply
    // skipped.
    if (RValue* cell = CheckedCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2), true))
        ASSIGN_RValue(cell, &args[3]);
}

void F_DsGridSet_release(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // A bad id or cell drops the write without a trace; the debug body is the one that tells the
    // user.
    if (RValue* cell = UncheckedCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)))
        ASSIGN_RValue(cell, &args[3]);
}

void F_DsGridSetPre(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // This function and ds_grid_set_post are not switched by Setup_SetupDataStructureFunctions, so
    // they print the console line for a cell outside the grid in release mode too.
    DS_AutoMutex lock;
    if (RValue* cell = CheckedCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2), true)) {
        ASSIGN_RValue(cell, &args[3]);
        // Read back from the cell after the assignment, so the result is the new value as the grid
        // holds it. When the cell was refused, the result is left as it came in.
        Result_Copy(result, cell);
    }
}

void F_DsGridSetPost(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (RValue* cell = CheckedCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2), true)) {
        // The old value must be copied out before the assignment overwrites it. With 3 in the cell
        // and 7 as the new value, this returns 3 and leaves 7, where ds_grid_set_pre returns 7.
        Result_Copy(result, cell);
        ASSIGN_RValue(cell, &args[3]);
    }
}

void F_DsGridAdd(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The cell is not tested here: Cell_Operation gets the raw coordinates, and the grid id along
    // with them. The same holds for ds_grid_multiply.
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Cell_Operation(KZGetInt32(args, 0), DS_OP_ADD, KZGetInt32(args, 1), KZGetInt32(args, 2), &args[3]);
}

void F_DsGridMultiply(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Cell_Operation(KZGetInt32(args, 0), DS_OP_MULTIPLY, KZGetInt32(args, 1), KZGetInt32(args, 2), &args[3]);
}

void RegionOperation(RValue* args, int op)
{
    // Shared body of the set, add and multiply forms, which differ only in op. The arguments are
    // the id, four whole-number corner coordinates and the value at index 5, which is why the
    // table lists these functions with 6 arguments.
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Region_Operation(op, KZGetInt32(args, 1), KZGetInt32(args, 2), KZGetInt32(args, 3), KZGetInt32(args, 4), &args[5]);
}

void F_DsGridSetRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { RegionOperation(args, DS_OP_SET); }
void F_DsGridAddRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { RegionOperation(args, DS_OP_ADD); }
void F_DsGridMultiplyRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { RegionOperation(args, DS_OP_MULTIPLY); }

void DiskOperation(RValue* args, int op)
{
    // The centre and radius are read as reals, unlike the region corners, so a disk can be centred
    // between cells, at (2.5, 2.5) for example. Three numbers follow the id, so the value sits at
    // index 4.
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Disk_Operation(op, KZGetReal(args, 1), KZGetReal(args, 2), KZGetReal(args, 3), &args[4]);
}

void F_DsGridSetDisk(RValue&, CInstance*, CInstance*, int, RValue* args) { DiskOperation(args, DS_OP_SET); }
void F_DsGridAddDisk(RValue&, CInstance*, CInstance*, int, RValue* args) { DiskOperation(args, DS_OP_ADD); }
void F_DsGridMultiplyDisk(RValue&, CInstance*, CInstance*, int, RValue* args) { DiskOperation(args, DS_OP_MULTIPLY); }

void GridOperation(RValue* args, int op)
{
    // The lock is held over both lookups and the whole operation, because two grids are in use at
    // once. The two ids may name the same grid, in which case grid and source are the same
    // pointer.
    DS_AutoMutex lock;
    CDS_Grid* grid = DS_GetGrid(KZGetInt32(args, 0));
    CDS_Grid* source = grid ? DS_GetGrid(KZGetInt32(args, 1)) : nullptr;
    if (!source)
        return DS_ReportInvalidId();
    // The six numbers after the two ids go on in the order the script gave them. Keep that order
    // in step with Grid_Operation, since all six are plain integers and the compiler cannot notice
    // a swap.
    grid->Grid_Operation(op, source, KZGetInt32(args, 2), KZGetInt32(args, 3), KZGetInt32(args, 4), KZGetInt32(args, 5),
        KZGetInt32(args, 6), KZGetInt32(args, 7));
}

void F_DsGridSetGridRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { GridOperation(args, DS_OP_SET); }
void F_DsGridAddGridRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { GridOperation(args, DS_OP_ADD); }
void F_DsGridMultiplyGridRegion(RValue&, CInstance*, CInstance*, int, RValue* args) { GridOperation(args, DS_OP_MULTIPLY); }

void F_DsGridGet_debug(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    const int32_t id = KZGetInt32(args, 0);
    // The id is tested before CheckedCell is asked, so a bad id gives one message and leaves the
    // result untouched. A good id with a cell outside the grid goes on and yields undefined after
    // the console line.
    if (!DS_GetGrid(id))
        return DS_ReportInvalidId();
    Result_CopyOrUndefined(result, CheckedCell(id, KZGetInt32(args, 1), KZGetInt32(args, 2), false));
}

void F_DsGridGet_release(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // A null cell becomes undefined, whether the id or the position was wrong; the script cannot
    // tell the two apart here.
    Result_CopyOrUndefined(result, UncheckedCell(KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2)));
}

// A region statistic or search: (result, x1, y1, x2, y2[, value]).
template <class Op>
void Region(RValue& result, RValue* args, Op op)
{
    // op runs at most once and inside the lock. It writes straight into result, so with an invalid
    // id the result keeps what it held. The optional search value is not passed by this helper:
    // the searches capture the argument array and take it from index 5.
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        op(grid, &result, KZGetInt32(args, 1), KZGetInt32(args, 2), KZGetInt32(args, 3), KZGetInt32(args, 4));
}

// A disk statistic or search: (result, xm, ym, r[, value]).
template <class Op>
void Disk(RValue& result, RValue* args, Op op)
{
    // Works as Region does, with a real centre and radius in place of the corners. There is one
    // number fewer, so the searches find their value at index 4.
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        op(grid, &result, KZGetReal(args, 1), KZGetReal(args, 2), KZGetReal(args, 3));
}

void F_DsGridGetSum(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    // The lambda only forwards to one CDS_Grid method; the lookup, the lock and the argument
    // reading stay in Region. A new statistic needs one such function and one table row.
    Region(r, a, [](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Get_Sum(o, x1, y1, x2, y2); });
}
void F_DsGridGetMax(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Region(r, a, [](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Get_Max(o, x1, y1, x2, y2); });
}
void F_DsGridGetMin(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Region(r, a, [](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Get_Min(o, x1, y1, x2, y2); });
}
void F_DsGridGetMean(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Region(r, a, [](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Get_Mean(o, x1, y1, x2, y2); });
}
void F_DsGridGetDiskSum(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    // The parameters are doubles to match what Disk reads; declaring them int would compile and
    // silently cut off fractions of the centre and radius.
    Disk(r, a, [](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Get_Disk_Sum(o, x, y, rad); });
}
void F_DsGridGetDiskMax(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Disk(r, a, [](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Get_Disk_Max(o, x, y, rad); });
}
void F_DsGridGetDiskMin(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Disk(r, a, [](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Get_Disk_Min(o, x, y, rad); });
}
void F_DsGridGetDiskMean(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Disk(r, a, [](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Get_Disk_Mean(o, x, y, rad); });
}
void F_DsGridValueExists(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    // Captures the argument pointer by value. That is enough because Region calls the lambda
    // before it returns, while the arguments are still there.
    Region(r, a, [a](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Value_Exists(o, x1, y1, x2, y2, &a[5]); });
}
void F_DsGridValueX(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    // The x and y of a match come from two separate searches, each with its own lock. A script
    // that wants both makes two calls, and the grid must not change between them if the answers
    // are to belong together.
    Region(r, a, [a](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Value_X(o, x1, y1, x2, y2, &a[5]); });
}
void F_DsGridValueY(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Region(r, a, [a](CDS_Grid* g, RValue* o, int x1, int y1, int x2, int y2) { g->Value_Y(o, x1, y1, x2, y2, &a[5]); });
}
void F_DsGridValueDiskExists(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    // Index 4 and not 5 holds the value here, as a disk takes three numbers after the id.
    Disk(r, a, [a](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Value_Disk_Exists(o, x, y, rad, &a[4]); });
}
void F_DsGridValueDiskX(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Disk(r, a, [a](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Value_Disk_X(o, x, y, rad, &a[4]); });
}
void F_DsGridValueDiskY(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    Disk(r, a, [a](CDS_Grid* g, RValue* o, double x, double y, double rad) { g->Value_Disk_Y(o, x, y, rad, &a[4]); });
}

void F_DsGridShuffle(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Shuffle();
}

void F_DsGridSort(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // The flag is turned into a direction factor: true gives 1 and false gives -1, so Sort does
    // not receive 0. args[1] is passed on without a range test.
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->Sort(KZGetInt32(args, 1), KZGetBool(args, 2) ? 1 : -1);
}

void F_DsGridWrite(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    DS_AutoMutex lock;
    // With an invalid id no text is produced and the result is left as it was.
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        Result_SetContainerText(result, grid->WriteToString());
}

void F_DsGridRead(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    DS_AutoMutex lock;
    // argc goes to Ds_LegacyArg with the arguments because the flag after the text is optional;
    // the table lists only the id and the text.
    if (CDS_Grid* grid = Ds_Container(args, DS_GetGrid))
        grid->ReadFromString(KZGetString(args, 1), Ds_LegacyArg(argc, args));
}

// Each row gives the script name, the body and the argument count. The bodies index args without
// testing argc, so a count must cover the highest index its body reads: ds_grid_set_region reads
// up to args[5] and is listed with 6.
const SFunctionEntry s_functions[] = {
    {"ds_grid_create", F_DsGridCreate, 2, true},
    {"ds_grid_destroy", F_DsGridDestroy, 1, true},
    {"ds_grid_copy", F_DsGridCopy, 2, true},
    {"ds_grid_resize", F_DsGridResize, 3, true},
    {"ds_grid_width", F_DsGridWidth, 1, true},
    {"ds_grid_height", F_DsGridHeight, 1, true},
    {"ds_grid_clear", F_DsGridClear, 2, true},
    {"ds_grid_set", F_DsGridSet_debug, 4, true},
    {"ds_grid_set_pre", F_DsGridSetPre, 4, true},
    {"ds_grid_set_post", F_DsGridSetPost, 4, true},
    {"ds_grid_add", F_DsGridAdd, 4, true},
    {"ds_grid_multiply", F_DsGridMultiply, 4, true},
    {"ds_grid_set_region", F_DsGridSetRegion, 6, true},
    {"ds_grid_add_region", F_DsGridAddRegion, 6, true},
    {"ds_grid_multiply_region", F_DsGridMultiplyRegion, 6, true},
    {"ds_grid_set_disk", F_DsGridSetDisk, 5, true},
    {"ds_grid_add_disk", F_DsGridAddDisk, 5, true},
    {"ds_grid_multiply_disk", F_DsGridMultiplyDisk, 5, true},
    {"ds_grid_set_grid_region", F_DsGridSetGridRegion, 8, true},
    {"ds_grid_add_grid_region", F_DsGridAddGridRegion, 8, true},
    {"ds_grid_multiply_grid_region", F_DsGridMultiplyGridRegion, 8, true},
    {"ds_grid_get", F_DsGridGet_debug, 3, true},
    {"ds_grid_get_sum", F_DsGridGetSum, 5, true},
    {"ds_grid_get_max", F_DsGridGetMax, 5, true},
    {"ds_grid_get_min", F_DsGridGetMin, 5, true},
    {"ds_grid_get_mean", F_DsGridGetMean, 5, true},
    {"ds_grid_get_disk_sum", F_DsGridGetDiskSum, 4, true},
    {"ds_grid_get_disk_max", F_DsGridGetDiskMax, 4, true},
    {"ds_grid_get_disk_min", F_DsGridGetDiskMin, 4, true},
    {"ds_grid_get_disk_mean", F_DsGridGetDiskMean, 4, true},
    {"ds_grid_value_exists", F_DsGridValueExists, 6, true},
    {"ds_grid_value_x", F_DsGridValueX, 6, true},
    {"ds_grid_value_y", F_DsGridValueY, 6, true},
    {"ds_grid_value_disk_exists", F_DsGridValueDiskExists, 5, true},
    {"ds_grid_value_disk_x", F_DsGridValueDiskX, 5, true},
    {"ds_grid_value_disk_y", F_DsGridValueDiskY, 5, true},
    {"ds_grid_shuffle", F_DsGridShuffle, 1, true},
    {"ds_grid_sort", F_DsGridSort, 3, true},
    {"ds_grid_write", F_DsGridWrite, 1, true},
    {"ds_grid_read", F_DsGridRead, 2, true},
};

} // namespace

// The row count comes from the array itself, so adding a row needs no change here. This works only
// while s_functions is an array and not a pointer.
void InitDsGridFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

void Setup_SetupDataStructureFunctions(bool debug)
{
    // The two names must match the table rows letter for letter, since the body is replaced by
    // name. Both bodies of a pair take the same arguments, so a switch does not affect how scripts
    // call them.
    Function_Replace("ds_grid_set", debug ? F_DsGridSet_debug : F_DsGridSet_release);
    Function_Replace("ds_grid_get", debug ? F_DsGridGet_debug : F_DsGridGet_release);
}

int32_t KZQSL_ds_grid_create(int32_t w, int32_t h)
{
    // No pointer to the new grid is kept here; from now on it is reached by its id through the
    // grid table.
    return DS_AddGrid(new CDS_Grid(w, h));
}

void KZQSL_ds_grid_set(int32_t id, int32_t x, int32_t y, const KZRValue& value)
{
    DS_AutoMutex lock;
    // The mode is read on each call, as compiled code calls this entry directly and is not
    // affected by the replaced script bodies.
    RValue* cell = g_DebugMode ? CheckedCell(id, x, y, true) : UncheckedCell(id, x, y);
    if (cell)
        ASSIGN_RValue(cell, &value);
}

const RValue* KZQSL_ds_grid_get(int32_t id, int32_t x, int32_t y)
{
    DS_AutoMutex lock;
    // Outside debug mode there is no fallback to cell (0, 0): a bad cell gives the shared
    // undefined value at once.
    if (!g_DebugMode) {
        const RValue* cell = UncheckedCell(id, x, y);
        return cell ? cell : &s_undefined;
    }
    if (const RValue* cell = CheckedCell(id, x, y, false))
        return cell;
    // After the console line a cell outside the grid reads as cell (0, 0), as compiled code
    // expects; a grid without cells, or an invalid id, gives the shared undefined value.
    CDS_Grid* grid = DS_GetGrid(id);
    // Reading (9, 1) in a 4 by 3 grid prints the line and then returns the cell (0, 0). For an
    // invalid id CheckedCell has already given the message, so this second lookup stays silent.
    const RValue* first = grid ? grid->Get(0, 0) : nullptr;
    return first ? first : &s_undefined;
}
