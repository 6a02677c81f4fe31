// The frame tests' logging project, shared with the layer tests of this area.
#include "gameloop/RoomsProject.cpp"
