// The command line's argument list.
#include "engine/Runner/Runner_Arguments.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Arguments;

} // namespace

void Runner_SetArguments(int32_t count, const char* const* tokens)
{
    g_Arguments.clear();
    for (int32_t i = 0; i < count && i < kRunnerMaxArguments; ++i)
        g_Arguments.emplace_back(tokens[i] ? tokens[i] : "");
}

int32_t Runner_ArgumentCount()
{
    return int32_t(g_Arguments.size());
}

const char* Runner_Argument(int32_t index)
{
    if (index < 0 || index >= int32_t(g_Arguments.size()))
        return nullptr;
    return g_Arguments[size_t(index)].c_str();
}
