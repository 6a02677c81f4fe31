// The graphic family of built-in functions: display and window, colours and primitives,
// sprite, background and text drawing and textures, tiles, surfaces and skeletons, registered
// in that order by InitGraphicFunctions (gameloop/QSLFunctions.h).
#pragma once

// The groups of the family, in registration order.
void InitDisplayFunctions();      // display and window, without the antialiasing names
void InitColourFunctions();       // colours, blending and primitive drawing
void InitSpriteTextFunctions();   // texture UVs and options, text, sprite and background drawing
void InitCornerIdFunction();      // shader_enable_corner_id
void InitTileFunctions();         // legacy tiles
void InitSurfaceFunctions();      // surfaces
void InitSkeletonFunctions();     // skeleton animation
void InitDisplayAAFunctions();    // the vector-sprite antialiasing names, last
