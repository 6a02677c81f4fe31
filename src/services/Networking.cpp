// Network sockets and servers.
// TODO: placeholder until networking exists.

#include "services/Networking.h"

void ProcessNetworking() {}
