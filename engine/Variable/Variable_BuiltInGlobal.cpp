// Registration of the global built-in variables (arguments, room, score, views and the rest).
#include "engine/Variable/Variable_BuiltIn.h"

void Variable_BuiltIn_RegisterGlobal()
{
    Variable_FirstGlobalBuiltIn = Variable_BuiltInCount;
}
