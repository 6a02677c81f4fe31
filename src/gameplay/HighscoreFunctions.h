// The highscore_ script functions and draw_highscore: the high-score table's display settings,
// entries and drawing. InitInteractionFunctions registers them.
#pragma once

// Registers the twelve highscore_ functions and draw_highscore.
void AddHighscoreFunctions();
