// Drawing the room straight into the window in place of the application surface. The surface is
// copied whole onto the window after every frame; when that copy is 1:1 and nothing could tell
// the difference, the room is drawn into the window directly and the copy (and the window's
// clear under it) is saved. The surface itself stays: once game code reads its id, or anything
// else below stops holding, frames go through it again.
#pragma once

class CRoom;

// True when this frame of room may be drawn straight into the window: the application surface
// is in use, drawn automatically and the window's size; no game code has its id (none names
// application_surface); nothing draws in the pre- and post-draw passes, which the copy would
// cover; no surface target is set; and the room covers its whole target every frame (the window
// keeps nothing from one frame to the next).
bool AppSurface_DrawDirect(CRoom* room);
