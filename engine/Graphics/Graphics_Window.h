// The window state this platform keeps (one full-screen drawable), where the application surface
// is shown in it, the view-to-port mappings of the drawn views, and the conversions between device
// pixels and room coordinates.
#pragma once

#include <cstdint>

struct WindowState {
    bool interpolation = false;
    uint32_t colour = 0xFF000000u;
    int minWidth = -1, maxWidth = -1, minHeight = -1, maxHeight = -1;
    int clientWidth = 640, clientHeight = 480;
    int cursor = 0;
    bool appSurfaceRequested = true;
    bool appSurfaceInUse = true;
    int backingWidth = 640, backingHeight = 480;
    void* handle = nullptr;
};
extern WindowState g_Window;

constexpr int kViewMappingSlots = 32;

struct ViewMapping {
    bool inUse;
    float viewX, viewY, viewWidth, viewHeight;
    float portX, portY, portWidth, portHeight;
    float angle;
    int surface;
    int camera;
};
extern ViewMapping g_ViewMappings[kViewMappingSlots];
extern int g_ViewMappingCount;
// Application surface width over the visible ports' extent, per axis (1 when reset).
extern float g_PortScaleX;
extern float g_PortScaleY;

void Window_Init();
void Window_Create(int width, int height);
// Corners (not a size) of where the application surface is shown in the back buffer.
void Window_GetAppSurfaceRect(int* left, int* top, int* right, int* bottom);
int Window_GetAppSurfaceWidth();
int Window_GetAppSurfaceHeight();
int Window_GetWidth();
int Window_GetHeight();
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
void Window_SetCaption(const char* text);
const char* Window_GetCaption();
void Window_SetCursor(int cursor);
inline int Window_GetCursor() { return 0; }
void Window_SetMinWidth(int value);
void Window_SetMaxWidth(int value);
void Window_SetMinHeight(int value);
void Window_SetMaxHeight(int value);
inline int Window_GetFullscreen() { return 1; }
inline int Window_GetX() { return 0; }
inline int Window_GetY() { return 0; }
inline int Window_GetVisibleRects() { return 0; }
// Frees the caption (shut-down).
void Window_Free();

void Window_SetViewMapping(int slot, int surface, int camera, float portX, float portY, float portWidth,
                           float portHeight, float viewX, float viewY, float viewWidth, float viewHeight, float angle);
void Window_ClearViewMapping(int slot);
void Window_DeviceToRoomInView(int slot, int deviceX, int deviceY, int* outX, int* outY);
void Window_RoomToDevice(int slot, float roomX, float roomY, int* outX, int* outY);
int Window_FindViewAtPoint(int deviceX, int deviceY);
void Window_DeviceToRoom(int deviceX, int deviceY, int* outX, int* outY);
int Window_GetViewMouseX(int view);
int Window_GetViewMouseY(int view);
int Window_GetWindowMouseX();
int Window_GetWindowMouseY();
