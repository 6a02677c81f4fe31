// The highscore_ script functions and draw_highscore: the high-score table's display settings,
// entries and drawing. InitInteractionFunctions registers them.
#pragma once

#include "core/Functions.h"

// Registers the twelve highscore_ functions and draw_highscore.
void AddHighscoreFunctions();

// draw_highscore(x1, y1, x2, y2): names left-aligned at x1, scores right-aligned at x2.
void F_DrawHighscore(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
