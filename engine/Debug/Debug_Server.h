// The debug server on the engine's sockets, opened only when the command line asks for it.
#pragma once

#include <cstdint>

// Opens the debug server on 127.0.0.1 (port 0: a free port) and writes its port and login token to
// the debug console. Answers the port, or -1 when no server could be opened.
int32_t Debug_StartServer(int32_t port);
