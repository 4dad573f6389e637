// The runner's message display for engine warnings.
#include "engine/Runner/Runner_Message.h"

#include "engine/Code/Code_Error.h"
#include "engine/Support/Support_Console.h"
#include "platform/host/Host_MessageBox.h"

void Runner_ShowMessage(const char* text)
{
    DebugOutput("Orrery: %s\n", text);
    if (!g_ErrorHeadless)
        Host_ShowMessageBox("Orrery", text);
}
