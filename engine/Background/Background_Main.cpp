// The table of background resources.
#include "engine/Background/Background_Main.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<CBackground*> g_Backgrounds;

} // namespace

int32_t Background_Register(CBackground* background)
{
    g_Backgrounds.push_back(background);
    return int32_t(g_Backgrounds.size()) - 1;
}

bool Background_Exists(int32_t index)
{
    return Background_GetBackground(index) != nullptr;
}

CBackground* Background_GetBackground(int32_t index)
{
    if (index < 0 || size_t(index) >= g_Backgrounds.size())
        return nullptr;
    return g_Backgrounds[size_t(index)];
}

void Background_FreeAll()
{
    for (CBackground* background : g_Backgrounds)
        delete background;
    g_Backgrounds.clear();
}
