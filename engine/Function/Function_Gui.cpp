// The GUI layer's size and scaling, the application surface switches and the device mice: each
// finger is a mouse device, read in room, raw and GUI coordinates.
#include "engine/Function/Function_Platform.h"

#include "engine/Function/Function_Common.h"
#include "engine/Function/Function_Input.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/IO/IO_Input.h"
#include "engine/Room/Room_Draw.h"

#include <cmath>

namespace {

// While the GUI pass runs the transform is rebuilt at once; otherwise the next pass builds it.
void GuiSettingsChanged()
{
    if (g_SurfaceGuiPass)
        Display_UpdateGuiTransform();
}

void ResetGuiPlacement(bool maximise)
{
    g_Gui.maximise = maximise;
    g_Gui.xoffset = g_Gui.yoffset = kGuiOffsetUnset;
    g_Gui.xscale = g_Gui.yscale = 1.0f;
}

BUILTIN(F_DisplaySetGuiSize)
{
    g_Gui.width = float(QVGI32(args, 0));
    g_Gui.height = float(QVGI32(args, 1));
    ResetGuiPlacement(false);
    Result_SetReal(result, 0);
    GuiSettingsChanged();
}

// Up to four arguments are read although two are registered: scales, then offsets.
BUILTIN(F_DisplaySetGuiMaximise)
{
    ResetGuiPlacement(true);
    g_Gui.width = g_Gui.height = -1.0f;
    float* const fields[] = {&g_Gui.xscale, &g_Gui.yscale, &g_Gui.xoffset, &g_Gui.yoffset};
    for (int32_t i = 0; i < argc && i < 4; ++i)
        *fields[i] = QVGF(args, i);
    GuiSettingsChanged();
}

BUILTIN(F_DisplayGetGuiWidth)
{
    Result_SetReal(result, g_Gui.width >= 0.0f ? double(int32_t(g_Gui.width)) : double(Window_GetWidth()));
}

BUILTIN(F_DisplayGetGuiHeight)
{
    Result_SetReal(result, g_Gui.height >= 0.0f ? double(int32_t(g_Gui.height)) : double(Window_GetHeight()));
}

BUILTIN(F_ApplicationSurfaceEnable)
{
    if (g_Window.appSurfaceRequested) {
        g_AppSurface.restoreWidth = g_AppSurface.width;
        g_AppSurface.restoreHeight = g_AppSurface.height;
    }
    g_Window.appSurfaceRequested = QVGR(args, 0) > 0.5;
}

BUILTIN(F_ApplicationSurfaceDrawEnable)
{
    g_AppSurface.drawEnabled = QVGR(args, 0) > 0.5;
}

BUILTIN(F_ApplicationSurfaceIsEnabled)
{
    Result_SetReal(result, g_Window.appSurfaceRequested ? 1 : 0);
}

BUILTIN(F_ApplicationGetPosition)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    const double rect[] = {double(left), double(top), double(right), double(bottom)};
    LayerArgs_SetRealArray(result, rect, 4);
}

BUILTIN(F_DeviceMouseCheckButton)
{
    IO_MouseCheckButton(result, QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_DeviceMouseCheckButtonPressed)
{
    IO_MouseCheckButtonPressed(result, QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_DeviceMouseCheckButtonReleased)
{
    IO_MouseCheckButtonReleased(result, QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_DeviceMouseX)
{
    Result_SetReal(result, Window_GetMouseX(QVGI32(args, 0)));
}

BUILTIN(F_DeviceMouseY)
{
    Result_SetReal(result, Window_GetMouseY(QVGI32(args, 0)));
}

BUILTIN(F_DeviceMouseRawX)
{
    Result_SetReal(result, IO_DeviceRawX(QVGI32(args, 0)));
}

BUILTIN(F_DeviceMouseRawY)
{
    Result_SetReal(result, IO_DeviceRawY(QVGI32(args, 0)));
}

// Fingers 0 to 9 only; any other device leaves the result as the caller made it.
bool DeviceGui(const DynValue* args, float* x, float* y)
{
    const int32_t device = QVGI32(args, 0);
    if (device < 0 || device > 9)
        return false;
    Display_DeviceToGui(float(IO_DeviceRawX(device)), float(IO_DeviceRawY(device)), x, y);
    return true;
}

BUILTIN(F_DeviceMouseXToGui)
{
    float x, y;
    if (DeviceGui(args, &x, &y))
        Result_SetReal(result, std::floor(x));
}

BUILTIN(F_DeviceMouseYToGui)
{
    float x, y;
    if (DeviceGui(args, &x, &y))
        Result_SetReal(result, std::floor(y));
}

} // namespace

int32_t IO_DeviceRawX(int32_t device)
{
    return IO_GetMouseRawX(device);
}

int32_t IO_DeviceRawY(int32_t device)
{
    return IO_GetMouseRawY(device);
}

void Display_DeviceToGui(float x, float y, float* guiX, float* guiY)
{
    const float* m = g_Gui.inverseView;
    *guiX = x * m[0] + y * m[4] + m[12];
    *guiY = x * m[1] + y * m[5] + m[13];
}

void Gui_RegisterSizeFunctions()
{
    Code_Function_AddTable({{"display_set_gui_size", F_DisplaySetGuiSize, 2},
              {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
              {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
              {"display_set_gui_maximise", F_DisplaySetGuiMaximise, 2},
              {"display_set_gui_maximize", F_DisplaySetGuiMaximise, 2}});
}

void Gui_RegisterDeviceMouseFunctions()
{
    Code_Function_AddTable({{"device_mouse_check_button", F_DeviceMouseCheckButton, 2},
              {"Quill_MouseCheckButton", F_DeviceMouseCheckButton, 2},
              {"device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2},
              {"Quill_MouseCheckButtonPressed", F_DeviceMouseCheckButtonPressed, 2},
              {"device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2},
              {"Quill_MouseCheckButtonReleased", F_DeviceMouseCheckButtonReleased, 2},
              {"device_mouse_x", F_DeviceMouseX, 1},
              {"Quill_MouseX", F_DeviceMouseX, 1},
              {"device_mouse_y", F_DeviceMouseY, 1},
              {"Quill_MouseY", F_DeviceMouseY, 1},
              {"device_mouse_raw_x", F_DeviceMouseRawX, 1},
              {"Quill_MouseXRaw", F_DeviceMouseRawX, 1},
              {"device_mouse_raw_y", F_DeviceMouseRawY, 1},
              {"Quill_MouseYRaw", F_DeviceMouseRawY, 1},
              {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
              {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1}});
}

void Gui_RegisterAppSurfaceFunctions()
{
    Code_Function_AddTable({{"application_surface_enable", F_ApplicationSurfaceEnable, 1},
              {"application_surface_draw_enable", F_ApplicationSurfaceDrawEnable, 1},
              {"application_surface_is_enabled", F_ApplicationSurfaceIsEnabled, 0},
              {"application_get_position", F_ApplicationGetPosition, 0}});
}
