// Effect presets: ready-made bursts (explosion, ring, ellipse, firework, smoke, smoke up, star,
// spark, flare, cloud, rain, snow) in two engine-owned systems, one below the instances and one
// above, with engine-owned types whose values each call sets again. Speeds and lives are scaled
// so effects look the same above 30 steps per second.
#pragma once

#include <cstdint>

// The two effect systems, -1 until the first effect.
extern int ps_below;
extern int ps_above;
// How many preset types there are.
constexpr int kEffectTypeCount = 35;

// Starts an effect of kind 0..11 at (x, y), of size 0 (small), 2 (large) or any other (medium),
// in the colour; other kinds only make the systems and types.
void Effect_Create(bool below, int kind, float x, float y, int size, uint32_t colour);
// Removes every particle of both effect systems.
void Effect_Clear();
// Makes the effect systems when missing and the preset types when not made yet.
void Eff_Check_Systems();
// The speed factor f: 30 over the measured or target speed above 30 steps per second, else 1.
float Speed_Factor();
// Forgets the effect systems (start-up).
void Effect_Reset();
