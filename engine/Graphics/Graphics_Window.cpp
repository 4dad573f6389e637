// Window state, where the application surface is shown, view-to-port mappings and device/room
// conversions.
#include "engine/Graphics/Graphics_Window.h"

#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/IO/IO_Input.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>
#include <cstring>

WindowState g_Window;
ViewMapping g_ViewMappings[kViewMappingSlots];
int g_ViewMappingCount;
float g_PortScaleX = 1.0f;
float g_PortScaleY = 1.0f;

namespace {

char* g_Caption;

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < kViewMappingSlots;
}

// The letterbox offsets: the whole part of the gap on the barred axis, 0 on the other.
void LetterboxOffsets(int* offsetX, int* offsetY)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    *offsetX = left;
    *offsetY = top;
}

// Device pixels to the ports' coordinate range.
void DeviceToPort(int deviceX, int deviceY, float* px, float* py)
{
    int ox = 0, oy = 0;
    LetterboxOffsets(&ox, &oy);
    const float aw = float(g_AppSurfaceWidth), ah = float(g_AppSurfaceHeight);
    *px = std::trunc(aw / (g_PortScaleX * float(g_Window.backingWidth - 2 * ox)) * float(deviceX - ox));
    *py = std::trunc(ah / (g_PortScaleY * float(g_Window.backingHeight - 2 * oy)) * float(deviceY - oy));
}

int RoundEven(float v)
{
    return int(std::nearbyint(v));
}

bool IsCandidate(int view)
{
    const CGameRoom* room = Run_CurrentRoom;
    const ViewMapping& m = g_ViewMappings[view];
    return m.inUse && room->views[view].visible && m.surface == -1;
}

// The walk over the screen views from the highest-numbered down: the view that takes the point,
// or, when none does, the last one tried (-1 when there are no candidates).
int Walk(int deviceX, int deviceY, int* outX, int* outY, bool* hit)
{
    *hit = false;
    int last = -1;
    for (int view = ROOM_RECORDS - 1; view >= 0; --view) {
        if (!IsCandidate(view))
            continue;
        last = view;
        const ViewMapping& m = g_ViewMappings[view];
        int rx = 0, ry = 0;
        Window_DeviceToRoomInView(view, deviceX, deviceY, &rx, &ry);
        *outX = rx;
        *outY = ry;
        bool inside;
        if (LayerGameFlag) {
            float px, py;
            DeviceToPort(deviceX, deviceY, &px, &py);
            inside = m.portX <= px && px < m.portX + m.portWidth && m.portY <= py && py < m.portY + m.portHeight;
        } else {
            inside = m.viewX <= float(rx) && float(rx) < m.viewX + m.viewWidth && m.viewY <= float(ry) &&
                     float(ry) < m.viewY + m.viewHeight;
        }
        if (inside) {
            *hit = true;
            return view;
        }
    }
    return last;
}

} // namespace

void Window_Init()
{
    g_Window.appSurfaceRequested = true;
    g_Window.appSurfaceInUse = true;
    for (ViewMapping& m : g_ViewMappings)
        m = ViewMapping{};
    g_ViewMappingCount = 0;
    g_PortScaleX = g_PortScaleY = 1.0f;
}

void Window_Create(int width, int height)
{
    g_Window.clientWidth = g_Window.backingWidth = width;
    g_Window.clientHeight = g_Window.backingHeight = height;
    g_Window.handle = nullptr;
}

void Window_GetAppSurfaceRect(int* left, int* top, int* right, int* bottom)
{
    const int w = g_DisplayWidth, h = g_DisplayHeight;
    if (!g_KeepAspectOption || !g_Window.appSurfaceInUse || g_AppSurfaceHeight <= 0 || g_AppSurfaceWidth <= 0) {
        *left = *top = 0;
        *right = w;
        *bottom = h;
        return;
    }
    const float a = float(g_AppSurfaceWidth) / float(g_AppSurfaceHeight);
    if (float(w) / a >= float(h)) {
        const float gap = (float(w) - a * float(h)) / 2.0f;
        *left = int(gap);
        *top = 0;
        *right = int(a * float(h) + std::trunc(gap));
        *bottom = h;
    } else {
        const float scaled = float(g_AppSurfaceHeight) / float(g_AppSurfaceWidth) * float(w);
        const float gap = (float(h) - scaled) / 2.0f;
        *left = 0;
        *top = int(gap);
        *right = w;
        *bottom = int(scaled + std::trunc(gap));
    }
}

int Window_GetAppSurfaceWidth()
{
    return g_Window.clientWidth;
}

int Window_GetAppSurfaceHeight()
{
    return g_Window.clientHeight;
}

int Window_GetWidth()
{
    return g_DisplayWidth;
}

int Window_GetHeight()
{
    return g_DisplayHeight;
}

void Window_SetColour(uint32_t colour)
{
    g_Window.colour = colour | 0xFF000000u;
}

uint32_t Window_GetColour()
{
    return g_Window.colour & 0xFFFFFFu;
}

void Window_SetCaption(const char* text)
{
    MEM_FREE(g_Caption);
    const char* source = text ? text : "";
    const size_t n = std::strlen(source) + 1;
    g_Caption = static_cast<char*>(MEM_ALLOC(n));
    std::memcpy(g_Caption, source, n);
}

const char* Window_GetCaption()
{
    return g_Caption ? g_Caption : "";
}

void Window_SetCursor(int cursor)
{
    g_Window.cursor = cursor;
}

void Window_SetMinWidth(int value)
{
    g_Window.minWidth = value;
}

void Window_SetMaxWidth(int value)
{
    g_Window.maxWidth = value;
}

void Window_SetMinHeight(int value)
{
    g_Window.minHeight = value;
}

void Window_SetMaxHeight(int value)
{
    g_Window.maxHeight = value;
}

void Window_Free()
{
    MEM_FREE(g_Caption);
    g_Caption = nullptr;
}

void Window_SetViewMapping(int slot, int surface, int camera, float portX, float portY, float portWidth,
                           float portHeight, float viewX, float viewY, float viewWidth, float viewHeight, float angle)
{
    if (!ValidSlot(slot))
        return;
    ViewMapping& m = g_ViewMappings[slot];
    if (!m.inUse)
        ++g_ViewMappingCount;
    m = ViewMapping{true, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight, angle, surface, camera};
}

void Window_ClearViewMapping(int slot)
{
    if (!ValidSlot(slot))
        return;
    if (g_ViewMappings[slot].inUse)
        --g_ViewMappingCount;
    g_ViewMappings[slot].inUse = false;
}

void Window_DeviceToRoomInView(int slot, int deviceX, int deviceY, int* outX, int* outY)
{
    if (!ValidSlot(slot))
        return;
    const ViewMapping& m = g_ViewMappings[slot];
    if (!m.inUse || m.portWidth == 0.0f || m.portHeight == 0.0f)
        return;
    float px, py;
    DeviceToPort(deviceX, deviceY, &px, &py);
    px -= std::trunc(m.portX);
    py -= std::trunc(m.portY);
    if (LayerGameFlag) {
        CViewCamera* camera = g_CameraTable.Find(m.camera);
        if (!camera)
            return;
        if (camera->viewDirty)
            camera->RebuildFromView();
        const float nx = 2.0f * px / m.portWidth - 1.0f;
        const float ny = 2.0f * py / m.portHeight - 1.0f;
        const float* inv = camera->inverseViewProjection;
        *outX = int(nx * inv[0] + ny * inv[4] + inv[12] + 0.5f);
        *outY = int(nx * inv[1] + ny * inv[5] + inv[13] + 0.5f);
        return;
    }
    const float c = m.viewWidth * px / m.portWidth;
    const float d = m.viewHeight * py / m.portHeight;
    if (std::fabs(m.angle) >= 0.0001f) {
        const float a = -m.angle * 0.017453292f;
        const float s = std::sin(a), k = std::cos(a);
        const float w = m.viewWidth, h = m.viewHeight;
        *outX = RoundEven((c - w / 2) * k + (d - h / 2) * s + w / 2 + m.viewX);
        *outY = RoundEven(-(c - w / 2) * s + (d - h / 2) * k + h / 2 + m.viewY);
    } else {
        *outX = RoundEven(m.viewX + c);
        *outY = RoundEven(m.viewY + d);
    }
}

void Window_RoomToDevice(int slot, float roomX, float roomY, int* outX, int* outY)
{
    *outX = RoundEven(roomX);
    *outY = RoundEven(roomY);
    if (!ValidSlot(slot))
        return;
    const ViewMapping& m = g_ViewMappings[slot];
    if (!m.inUse || m.viewWidth == 0.0f || m.viewHeight == 0.0f)
        return;
    if (LayerGameFlag) {
        CViewCamera* camera = g_CameraTable.Find(m.camera);
        if (!camera)
            return;
        const float* v = camera->viewProjection;
        const float w = roomX * v[3] + roomY * v[7] + v[15];
        *outX = int((((roomX * v[0] + roomY * v[4] + v[12]) / w) * 0.5f + 0.5f) * m.portWidth + m.portX);
        *outY = int((((roomX * v[1] + roomY * v[5] + v[13]) / w) * 0.5f + 0.5f) * m.portHeight + m.portY);
        return;
    }
    const float a = (roomX - m.viewX) * m.portWidth / m.viewWidth;
    const float b = (roomY - m.viewY) * m.portHeight / m.viewHeight;
    if (std::fabs(m.angle) >= 0.01f) {
        const float r = m.angle * 0.017453292f;
        const float s = std::sin(r), k = std::cos(r);
        const float pw = m.portWidth, ph = m.portHeight;
        *outX = RoundEven((b - ph / 2) * s + (a - pw / 2) * k + pw / 2 + m.portX);
        *outY = RoundEven((b - ph / 2) * k - (a - pw / 2) * s + ph / 2 + m.portY);
    } else {
        *outX = RoundEven(m.portX + a);
        *outY = RoundEven(m.portY + b);
    }
}

int Window_FindViewAtPoint(int deviceX, int deviceY)
{
    if (!Run_CurrentRoom)
        return -1;
    int x = 0, y = 0;
    bool hit = false;
    const int view = Walk(deviceX, deviceY, &x, &y, &hit);
    return hit ? view : -1;
}

void Window_DeviceToRoom(int deviceX, int deviceY, int* outX, int* outY)
{
    int ox = 0, oy = 0;
    LetterboxOffsets(&ox, &oy);
    const CGameRoom* room = Run_CurrentRoom;
    if (!room) {
        *outX = deviceX - ox;
        *outY = deviceY - oy;
        return;
    }
    bool hit = false;
    if (Walk(deviceX, deviceY, outX, outY, &hit) >= 0)
        return;
    *outX = int(float(room->width) / float(g_Window.backingWidth - 2 * ox) * float(deviceX - ox));
    *outY = int(float(room->height) / float(g_Window.backingHeight - 2 * oy) * float(deviceY - oy));
}

int32_t Window_GetMouseX(int32_t device)
{
    if (device < 0 || device >= IO_MOUSE_DEVICES)
        return 0;
    if (!Run_CurrentRoom)
        return IO_GetMouseRawX(device);
    int x = 0, y = 0;
    Window_DeviceToRoom(IO_GetMouseRawX(device), IO_GetMouseRawY(device), &x, &y);
    return x;
}

int32_t Window_GetMouseY(int32_t device)
{
    if (device < 0 || device >= IO_MOUSE_DEVICES)
        return 0;
    if (!Run_CurrentRoom)
        return IO_GetMouseRawY(device);
    int x = 0, y = 0;
    Window_DeviceToRoom(IO_GetMouseRawX(device), IO_GetMouseRawY(device), &x, &y);
    return y;
}

// When the view cannot convert, the raw position stands.
int Window_GetViewMouseX(int view)
{
    int x = IO_GetMouseRawX(0), y = IO_GetMouseRawY(0);
    Window_DeviceToRoomInView(view, x, y, &x, &y);
    return x;
}

int Window_GetViewMouseY(int view)
{
    int x = IO_GetMouseRawX(0), y = IO_GetMouseRawY(0);
    Window_DeviceToRoomInView(view, x, y, &x, &y);
    return y;
}

int Window_GetWindowMouseX()
{
    return IO_GetMouseRawX(0);
}

int Window_GetWindowMouseY()
{
    return IO_GetMouseRawY(0);
}
