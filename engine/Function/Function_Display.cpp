// Display, window and screen-capture built-ins. The game fills the device's screen: there is no
// window to move, size or decorate, so most window setters read nothing and do nothing, and the
// getters answer the display's values.
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Option/Option_Main.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_RoomSwitch.h"

#include <cmath>
#include <cstring>

namespace {

BUILTIN(F_Nothing) {}

BUILTIN(F_Zero)
{
    Result_SetReal(result, 0.0);
}

BUILTIN(F_One)
{
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DisplayGetWidth)
{
    Result_SetReal(result, double(Window_GetWidth()));
}

BUILTIN(F_DisplayGetHeight)
{
    Result_SetReal(result, double(Window_GetHeight()));
}

BUILTIN(F_DisplayGetColourDepth)
{
    Result_SetReal(result, double(Display_GetColourDepth()));
}

BUILTIN(F_DisplayGetFrequency)
{
    Result_SetReal(result, double(Display_GetFrequency()));
}

// The screen is landscape while it is at least as wide as it is high.
BUILTIN(F_DisplayGetOrientation)
{
    Result_SetReal(result, Window_GetWidth() >= Window_GetHeight() ? 0.0 : 1.0);
}

BUILTIN(F_DisplaySetSize)
{
    QVGI32(args, 0);
    QVGI32(args, 1);
    Display_SetSize();
    Gfx_ResetAfterDisplayChange();
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DisplaySetColourDepth)
{
    QVGI32(args, 0);
    Display_SetColourDepth();
    Gfx_ResetAfterDisplayChange();
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DisplaySetFrequency)
{
    QVGI32(args, 0);
    Display_SetFrequency();
    Gfx_ResetAfterDisplayChange();
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DisplaySetAll)
{
    for (int i = 0; i < 4; ++i)
        QVGI32(args, i);
    Display_SetMode();
    Gfx_ResetAfterDisplayChange();
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DisplayTestAll)
{
    for (int i = 0; i < 4; ++i)
        QVGI32(args, i);
    Result_SetReal(result, double(Display_TestAll()));
}

// The reset itself runs once, before the next frame, however often it was asked for.
BUILTIN(F_DisplayReset)
{
    Display_SetAntialias(QVGI32(args, 0) & 0xFF);
    const bool vsync = QVGB(args, 1);
    Display_ResetSettings(vsync);
    Run_FrameState.baseSwapInterval = vsync ? 1 : 0;
    Run_FrameState.graphicsResetCountdown = 1;
}

BUILTIN(F_DrawEnableDrawEvent)
{
    Run_DrawEnabled = QVGB(args, 0);
}

BUILTIN(F_DisplaySetTimingMethod)
{
    const int32_t method = QVGI32(args, 0);
    if (method == 0 || method == 1)
        Run_FrameState.timingMethodSleep = method == 0;
}

BUILTIN(F_DisplayGetTimingMethod)
{
    Result_SetReal(result, Run_FrameState.timingMethodSleep ? 0.0 : 1.0);
}

BUILTIN(F_DisplaySetSleepMargin)
{
    g_Options.sleepMargin = QVGI32(args, 0);
}

BUILTIN(F_DisplayGetSleepMargin)
{
    Result_SetReal(result, double(g_Options.sleepMargin));
}

BUILTIN(F_WindowGetFullscreen)
{
    Result_SetReal(result, double(Window_GetFullscreen()));
}

BUILTIN(F_WindowSetFullscreen)
{
    QVGB(args, 0);
}

BUILTIN(F_WindowSetCaption)
{
    Window_SetCaptionText(QVGS(args, 0));
}

BUILTIN(F_WindowGetCaption)
{
    result->Destroy();
    *result = DynValue_Undefined();
    const char* caption = Window_GetCaption();
    Value_SetString(*result, caption ? caption : "");
}

BUILTIN(F_WindowSetCursor)
{
    Window_SetCursor(QVGI32(args, 0));
}

BUILTIN(F_WindowGetCursor)
{
    Result_SetReal(result, double(Window_GetCursor()));
}

BUILTIN(F_WindowSetColour)
{
    Window_SetColour(uint32_t(QVGI32(args, 0)) | 0xFF000000u);
}

BUILTIN(F_WindowGetColour)
{
    Result_SetReal(result, double(Window_GetColour() & 0xFFFFFF));
}

BUILTIN(F_WindowSetMinWidth)
{
    Window_SetMinWidth(QVGI32(args, 0));
}

BUILTIN(F_WindowSetMaxWidth)
{
    Window_SetMaxWidth(QVGI32(args, 0));
}

BUILTIN(F_WindowSetMinHeight)
{
    Window_SetMinHeight(QVGI32(args, 0));
}

BUILTIN(F_WindowSetMaxHeight)
{
    Window_SetMaxHeight(QVGI32(args, 0));
}

BUILTIN(F_WindowGetVisibleRects)
{
    for (int i = 0; i < 4; ++i)
        QVGF(args, i);
    LayerArgs_SetRealArray(result, nullptr, 0);
}

BUILTIN(F_WindowMouseGetX)
{
    Result_SetReal(result, double(Window_GetWindowMouseX()));
}

BUILTIN(F_WindowMouseGetY)
{
    Result_SetReal(result, double(Window_GetWindowMouseY()));
}

BUILTIN(F_WindowViewMouseGetX)
{
    Result_SetReal(result, double(Window_GetViewMouseX(QVGI32(args, 0))));
}

BUILTIN(F_WindowViewMouseGetY)
{
    Result_SetReal(result, double(Window_GetViewMouseY(QVGI32(args, 0))));
}

BUILTIN(F_WindowViewsMouseGetX)
{
    int x = 0, y = 0;
    Window_DeviceToRoom(Window_GetWindowMouseX(), Window_GetWindowMouseY(), &x, &y);
    Result_SetReal(result, double(x));
}

BUILTIN(F_WindowViewsMouseGetY)
{
    int x = 0, y = 0;
    Window_DeviceToRoom(Window_GetWindowMouseX(), Window_GetWindowMouseY(), &x, &y);
    Result_SetReal(result, double(y));
}

// ---- screen reading and capture

uint32_t ScreenPixelAt(const DynValue* args)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1);
    int dx = 0, dy = 0;
    Window_RoomToDevice(Run_CurrentView, x, y, &dx, &dy);
    return Gfx_ReadScreenPixel(dx, dy);
}

BUILTIN(F_DrawGetPixel)
{
    Result_SetReal(result, double(ScreenPixelAt(args) & 0xFFFFFF));
}

BUILTIN(F_DrawGetPixelExt)
{
    Result_SetReal(result, double(ScreenPixelAt(args)));
}

// Reads a back-buffer rectangle, makes it opaque and writes it as a PNG in the save area.
void SaveScreen(const char* name, int x, int y, int w, int h)
{
    if (w < 1 || h < 1)
        return;
    uint8_t* block = Gfx_ReadScreenPixels(x, y, w, h);
    if (!block)
        return;
    const size_t count = size_t(w) * size_t(h);
    for (size_t i = 0; i < count; ++i)
        block[i * 4 + 3] = 255;
    write_png_file(name, block, w, h);
    MEM_FREE(block);
}

BUILTIN(F_ScreenSave)
{
    Screen_Save(QVGS(args, 0));
}

BUILTIN(F_ScreenSavePart)
{
    const char* name = QVGS(args, 0);
    int x = QVGI32(args, 1), y = QVGI32(args, 2), w = QVGI32(args, 3), h = QVGI32(args, 4);
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (w > Window_GetWidth() - x)
        w = Window_GetWidth() - x;
    if (h > Window_GetHeight() - y)
        h = Window_GetHeight() - y;
    SaveScreen(name, x, y, w, h);
}

} // namespace

void Screen_Save(const char* name)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    SaveScreen(name, left, top, right - left, bottom - top);
}

void Window_SetCaptionText(const char* text)
{
    Window_SetCaption(text);
}

void Graphics_RegisterDisplay()
{
    Code_Function_Add("display_get_width", F_DisplayGetWidth, 0);
    Code_Function_Add("display_get_height", F_DisplayGetHeight, 0);
    Code_Function_Add("display_get_colordepth", F_DisplayGetColourDepth, 0);
    Code_Function_Add("display_get_frequency", F_DisplayGetFrequency, 0);
    Code_Function_Add("display_get_orientation", F_DisplayGetOrientation, 0);
    Code_Function_Add("display_set_size", F_DisplaySetSize, 2);
    Code_Function_Add("display_set_colordepth", F_DisplaySetColourDepth, 1);
    Code_Function_Add("display_set_frequency", F_DisplaySetFrequency, 1);
    Code_Function_Add("display_set_all", F_DisplaySetAll, 4);
    Code_Function_Add("display_test_all", F_DisplayTestAll, 4);
    Code_Function_Add("display_reset", F_DisplayReset, 1);
    Code_Function_Add("display_mouse_get_x", F_Zero, 0);
    Code_Function_Add("display_mouse_get_y", F_Zero, 0);
    Code_Function_Add("display_mouse_set", F_Nothing, 2);
    Code_Function_Add("draw_enable_drawevent", F_DrawEnableDrawEvent, 1);
    Code_Function_Add("display_set_timing_method", F_DisplaySetTimingMethod, 1);
    Code_Function_Add("display_get_timing_method", F_DisplayGetTimingMethod, 0);
    Code_Function_Add("display_set_sleep_margin", F_DisplaySetSleepMargin, 1);
    Code_Function_Add("display_get_sleep_margin", F_DisplayGetSleepMargin, 0);
    Code_Function_Add("display_get_windows_vertex_buffer_method", F_Zero, 0);
    Code_Function_Add("display_get_windows_alternate_sync", F_Zero, 0);
    Code_Function_Add("display_set_windows_vertex_buffer_method", F_Zero, 1);
    Code_Function_Add("display_set_windows_alternate_sync", F_Zero, 1);
    Code_Function_Add("display_set_ui_visibility", F_Zero, 1);
    Code_Function_Add("window_set_visible", F_Nothing, 1);
    Code_Function_Add("window_set_showborder", F_Nothing, 1);
    Code_Function_Add("window_set_showicons", F_Nothing, 1);
    Code_Function_Add("window_set_stayontop", F_Nothing, 1);
    Code_Function_Add("window_set_sizeable", F_Nothing, 1);
    Code_Function_Add("window_get_visible", F_One, 0);
    Code_Function_Add("window_get_showborder", F_Zero, 0);
    Code_Function_Add("window_get_showicons", F_Zero, 0);
    Code_Function_Add("window_get_stayontop", F_Zero, 0);
    Code_Function_Add("window_get_sizeable", F_Zero, 0);
    Code_Function_Add("window_set_fullscreen", F_WindowSetFullscreen, 1);
    Code_Function_Add("window_get_fullscreen", F_WindowGetFullscreen, 0);
    Code_Function_Add("window_set_caption", F_WindowSetCaption, 1);
    Code_Function_Add("window_get_caption", F_WindowGetCaption, 0);
    Code_Function_Add("window_set_cursor", F_WindowSetCursor, 1);
    Code_Function_Add("window_get_cursor", F_WindowGetCursor, 0);
    Code_Function_Add("window_set_colour", F_WindowSetColour, 1);
    Code_Function_Add("window_set_color", F_WindowSetColour, 1);
    Code_Function_Add("window_get_colour", F_WindowGetColour, 0);
    Code_Function_Add("window_get_color", F_WindowGetColour, 0);
    Code_Function_Add("window_set_min_width", F_WindowSetMinWidth, 1);
    Code_Function_Add("window_set_max_width", F_WindowSetMaxWidth, 1);
    Code_Function_Add("window_set_min_height", F_WindowSetMinHeight, 1);
    Code_Function_Add("window_set_max_height", F_WindowSetMaxHeight, 1);
    Code_Function_Add("window_set_position", F_Nothing, 2);
    Code_Function_Add("window_set_size", F_Nothing, 2);
    Code_Function_Add("window_set_rectangle", F_Nothing, 4);
    Code_Function_Add("window_center", F_Nothing, 0);
    Code_Function_Add("window_default", F_Nothing, 0);
    Code_Function_Add("window_get_x", F_Zero, 0);
    Code_Function_Add("window_get_y", F_Zero, 0);
    Code_Function_Add("window_get_width", F_DisplayGetWidth, 0);
    Code_Function_Add("window_get_height", F_DisplayGetHeight, 0);
    Code_Function_Add("window_get_visible_rects", F_WindowGetVisibleRects, 4);
    Code_Function_Add("window_mouse_get_x", F_WindowMouseGetX, 0);
    Code_Function_Add("window_mouse_get_y", F_WindowMouseGetY, 0);
    Code_Function_Add("window_mouse_set", F_Nothing, 2);
    Code_Function_Add("window_view_mouse_get_x", F_WindowViewMouseGetX, 1);
    Code_Function_Add("window_view_mouse_get_y", F_WindowViewMouseGetY, 1);
    Code_Function_Add("window_views_mouse_get_x", F_WindowViewsMouseGetX, 0);
    Code_Function_Add("window_views_mouse_get_y", F_WindowViewsMouseGetY, 0);
    Code_Function_Add("window_view_mouse_set", F_Nothing, 3);
    Code_Function_Add("window_views_mouse_set", F_Nothing, 2);
    Code_Function_Add("draw_getpixel", F_DrawGetPixel, 2);
    Code_Function_Add("draw_getpixel_ext", F_DrawGetPixelExt, 2);
    Code_Function_Add("screen_save", F_ScreenSave, 1);
    Code_Function_Add("screen_save_part", F_ScreenSavePart, 5);
}
