// The argument list of the command line: every token in order, option values included, as the
// start-up parser found them. The parameter built-ins read it.
#pragma once

#include <cstdint>

// Replaces the list (at most kRunnerMaxArguments tokens are kept).
void Runner_SetArguments(int32_t count, const char* const* tokens);
int32_t Runner_ArgumentCount();
// The token, or null outside the list.
const char* Runner_Argument(int32_t index);

constexpr int32_t kRunnerMaxArguments = 100;
