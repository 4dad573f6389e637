// What the game's source files register at start-up: their functions by name, and the variable and
// built-in names they use. The link record is built from these lists.
#pragma once

#include "engine/Code/Code_Link.h"

#include <vector>

namespace game {

// In registration order (the order of static initialisation, which is not the data file's).
std::vector<CodeTableEntry>& Game_Functions();
std::vector<VariableRef*>& Game_VariableRefs();
std::vector<FunctionRef*>& Game_FunctionRefs();
class ScriptRef;
std::vector<ScriptRef*>& Game_ScriptRefs();

} // namespace game
