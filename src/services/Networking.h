// Network sockets and servers: what the frame calls.
// TODO: placeholder until networking exists.
#pragma once

// Per step socket and server servicing (raises the networking async events itself).
void ProcessNetworking();
