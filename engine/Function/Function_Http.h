// The HTTP built-ins: requests that answer with an id at once and deliver their outcome later as
// the asynchronous HTTP event (other event 62) with its map in async_load.
#pragma once

#include "engine/Function/Function_Common.h"

// Other-event number of the HTTP event.
constexpr int32_t ASYNC_EVENT_HTTP = 62;

BUILTIN(F_HttpPostString);
BUILTIN(F_HttpGet);
BUILTIN(F_HttpGetFile);
BUILTIN(F_HttpRequest);
BUILTIN(F_HttpGetRequestCrossOrigin);
BUILTIN(F_HttpSetRequestCrossOrigin);
