// The logging project of the game-loop tests, compiled into this area's tests as well: the
// networking tests run builder games with it (gameloop/RunningGame.h).
#include "gameloop/RoomsProject.cpp"
