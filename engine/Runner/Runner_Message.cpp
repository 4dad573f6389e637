// The runner's message display for engine warnings.
#include "engine/Runner/Runner_Message.h"

#include "engine/Support/Support_Console.h"

void Runner_ShowMessage(const char* text)
{
    DebugOutput("Orrery: %s\n", text);
}
