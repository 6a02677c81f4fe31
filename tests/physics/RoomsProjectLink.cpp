// The logging project of the game-loop tests, compiled into this area's tests as well: the
// end-to-end tests run builder games with it (gameloop/RunningGame.h).
#include "gameloop/RoomsProject.cpp"
