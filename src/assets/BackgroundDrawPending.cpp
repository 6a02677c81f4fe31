// Drawing of backgrounds.
// TODO(backgrounds): placeholder until backgrounds draw: nothing is drawn.

#include "assets/Background.h"

void CBackground::DrawPart(float, float, float, float, float, float, float, float, uint32_t, float) {}

void CBackground::DrawTiled(float, float, float, float, bool, bool, float, float, float, float, uint32_t, float) {}
