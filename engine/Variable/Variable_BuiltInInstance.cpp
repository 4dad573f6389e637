// Registration of the instance built-in variables (position, motion, sprite and the rest).
#include "engine/Variable/Variable_BuiltIn.h"

// Registered first, so that `x` has index 0. The getters and setters come with the instance record.
void Variable_BuiltIn_RegisterInstance()
{
}
