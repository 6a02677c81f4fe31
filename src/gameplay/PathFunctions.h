// The path and motion-planning script functions (path_start, path_end and the mp_ family),
// registered by InitGameFunctions between the movement and the collision functions.
#pragma once

#include "core/Functions.h"

// path_start(path, speed, end action, absolute): self follows the path.
void F_PathStart(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// path_end(): self leaves its path where it stands.
void F_PathEnd(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_linear_step(x, y, step size, check all): one straight step towards the goal.
void F_MpLinearStep(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_linear_step_object(x, y, step size, obj): the same avoiding obj.
void F_MpLinearStepObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_potential_step(x, y, step size, check all): one step by the potential field.
void F_MpPotentialStep(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_potential_step_object(x, y, step size, obj): the same avoiding obj.
void F_MpPotentialStepObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_potential_settings(): max rotation, rotation step, ahead, on spot.
void F_MpPotentialSettings(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_linear_path(path, x, y, step size, check all): a straight path to the goal.
void F_MpLinearPath(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_linear_path_object(path, x, y, step size, obj): the same avoiding obj.
void F_MpLinearPathObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_potential_path(path, x, y, step size, factor, check all): a potential-field path.
void F_MpPotentialPath(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_potential_path_object(path, x, y, step size, factor, obj): the same avoiding obj.
void F_MpPotentialPathObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_create(left, top, columns, rows, cell width, cell height): a new grid's id.
void F_MpGridCreate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_destroy(id): deletes the grid.
void F_MpGridDestroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_clear_all(id): every cell free.
void F_MpGridClearAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_clear_cell(id, X, Y): that cell free.
void F_MpGridClearCell(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_clear_rectangle(id, x1, y1, x2, y2): the cells under the rectangle free.
void F_MpGridClearRectangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_add_cell(id, X, Y): that cell blocked.
void F_MpGridAddCell(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_get_cell(id, X, Y): the cell's value.
void F_MpGridGetCell(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_add_rectangle(id, x1, y1, x2, y2): the cells under the rectangle blocked.
void F_MpGridAddRectangle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_add_instances(id, target, precise): the cells under the instances blocked.
void F_MpGridAddInstances(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_path(id, path, xstart, ystart, xgoal, ygoal, allow diagonal): a path through free cells.
void F_MpGridPath(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_draw(id): draws the grid.
void F_MpGridDraw(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// mp_grid_to_ds_grid(id, ds_grid id): the cells copied into the ds grid.
void F_MpGridToDsGrid(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
