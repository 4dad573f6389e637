// A frame of the running room: application surface, views, GUI pass and cursor.
#include "engine/Room/Room_Draw.h"

#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Overlay.h"
#include "engine/Code/Code_Value.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Camera.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_Window.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/IO/IO_Input.h"
#include "engine/Platform/Platform_Refresh.h"
#include "engine/Object/Object_Event.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Tilemap.h"
#include "engine/Run/Run_GameState.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomSwitch.h"
#include "engine/Run/Run_Services.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AppSurfaceState g_AppSurface;
GuiState g_Gui;

namespace {

constexpr uint32_t kNoSurface = 0xFEEEDEADu;
constexpr int kCameraCacheSize = 16;

struct CachedCamera {
    CViewCamera camera;
    int32_t stamp;   // -1: free
};
CachedCamera g_CameraCache[kCameraCacheSize];

bool AppSurfaceExists()
{
    return Gfx_ApplicationSurfaceId != int32_t(kNoSurface) && Surface_Exists(Gfx_ApplicationSurfaceId);
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= float(MathEpsilon);
}

// The application surface is made, resized or freed as this frame wants it.
void PrepareAppSurface()
{
    AppSurfaceState& a = g_AppSurface;
    const bool enabled = g_Window.appSurfaceRequested;
    g_Window.appSurfaceInUse = enabled;
    if (enabled) {
        if (!a.wasEnabled && a.restoreWidth > 0 && a.restoreHeight > 0) {
            a.width = a.restoreWidth;
            a.height = a.restoreHeight;
        }
        if (a.width <= 0 || a.height <= 0) {
            a.width = Window_GetWidth();
            a.height = Window_GetHeight();
        }
        if (!AppSurfaceExists()) {
            // The id is claimed first so the surface module records the size under it.
            Gfx_ApplicationSurfaceId = Surface_Create(a.width, a.height, -1);
            if (Gfx_ApplicationSurfaceId >= 0) {
                g_AppSurfaceWidth = a.width;
                g_AppSurfaceHeight = a.height;
                g_Window.clientWidth = a.width;
                g_Window.clientHeight = a.height;
            } else {
                Gfx_ApplicationSurfaceId = int32_t(kNoSurface);
            }
        }
        if (a.resizePending) {
            a.resizePending = false;
            if (AppSurfaceExists() && Surface_Resize(Gfx_ApplicationSurfaceId, a.newWidth, a.newHeight)) {
                a.width = a.newWidth;
                a.height = a.newHeight;
                g_Window.clientWidth = a.width;
                g_Window.clientHeight = a.height;
            }
        }
    } else {
        if (a.wasEnabled) {
            a.restoreWidth = a.width;
            a.restoreHeight = a.height;
        }
        a.width = Window_GetWidth();
        a.height = Window_GetHeight();
        if (AppSurfaceExists())
            Surface_Free(Gfx_ApplicationSurfaceId, true);
        Gfx_ApplicationSurfaceId = int32_t(kNoSurface);
    }
    a.wasEnabled = enabled;
}

bool AppSurfaceEnabled()
{
    return g_Window.appSurfaceInUse && AppSurfaceExists();
}

// The whole window: the default camera fitted to it (layer games), else the legacy view.
void WholeWindowView(float width, float height)
{
    if (LayerGameFlag) {
        CViewCamera* camera = Room_SetupDefaultView(0.0f, 0.0f, width, height, 0.0f);
        g_CameraTable.SetActive(camera ? camera->id : -1);
    } else {
        Gfx_SetupLegacyView(0.0f, 0.0f, width, height, 0.0f);
    }
}

void DrawView(CGameRoom* room, int32_t k)
{
    RoomViewRecord& view = room->views[k];
    Run_CurrentView = k;
    const float savedScaleX = g_PortScaleX, savedScaleY = g_PortScaleY;
    bool pushed = false;
    int px, py, pw, ph;
    const RenderSurface* surface = view.surfaceId != -1 ? Surface_Find(view.surfaceId) : nullptr;
    if (surface) {
        Batch_Flush();
        if (LayerGameFlag)
            g_CameraTable.SetActive(view.camera);
        pushed = Surface_PushTarget(0, view.surfaceId) != 0;
        px = py = 0;
        pw = surface->width;
        ph = surface->height;
    } else {
        px = int(float(view.xport) * g_PortScaleX);
        py = int(float(view.yport) * g_PortScaleY);
        pw = int(float(view.wport) * g_PortScaleX);
        ph = int(float(view.hport) * g_PortScaleY);
    }
    Gfx_SetViewport(px, py, pw, ph);
    CViewCamera* camera = nullptr;
    if (LayerGameFlag) {
        g_CameraTable.SetActive(view.camera);
        camera = g_CameraTable.GetActive();
        if (camera) {
            camera->RunBeginScript();
            camera->Apply();
        }
    } else {
        Gfx_SetupLegacyView(view.xview, view.yview, view.wview, view.hview, view.angle);
    }
    DrawTheRoom(g_CullRect);
    if (pushed)
        Surface_PopTarget();
    g_PortScaleX = savedScaleX;
    g_PortScaleY = savedScaleY;
    if (LayerGameFlag) {
        if (CViewCamera* active = g_CameraTable.GetActive())
            active->RunEndScript();
        g_CameraTable.SetActive(-1);
    }
}

void DrawCursor()
{
    CSprite* sprite = Sprite_GetSprite(Run_GameState.cursorSprite);
    if (!sprite)
        return;
    float view[16];
    Matrix_BuildIdentity(view);
    view[12] = -float(Window_GetWidth()) / 2.0f;
    view[13] = -float(Window_GetHeight()) / 2.0f;
    view[14] = 16000.0f;
    Gfx_SetMatrices(nullptr, view, nullptr);
    // Culling is off for this one draw: the cursor is where the device says, whatever the view.
    const CullRect saved = g_CullRect;
    g_CullRect = CullRect{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    Gfx_MarkCullRectDirty();
    SpriteDraw(sprite, 0xFFFFFF, float(Run_StepCounter), float(Window_GetWindowMouseX()),
               float(Window_GetWindowMouseY()), 1.0f, 1.0f, 0.0f, 1.0f);
    g_CullRect = saved;
    Gfx_MarkCullRectDirty();
}

} // namespace

void RoomDraw_Reset()
{
    g_AppSurface = AppSurfaceState{};
    g_Gui = GuiState{};
    Matrix_BuildIdentity(g_Gui.view);
    Matrix_BuildIdentity(g_Gui.inverseView);
    for (CachedCamera& c : g_CameraCache)
        c.stamp = -1;
    g_SurfaceSetGuiView = Room_SetupGuiView;
    g_SurfaceSetDefaultView = [](float width, float height) {
        CViewCamera* camera = Room_SetupDefaultView(0.0f, 0.0f, width, height, 0.0f);
        g_CameraTable.SetActive(camera ? camera->id : -1);
    };
    g_SurfaceGuiPass = false;
}

void Room_InitDefaultCamera()
{
    g_CameraTable.Clear();
    CViewCamera* camera = g_CameraTable.CreateCamera();
    g_DefaultCameraId = camera->id;
}

void Room_SetupViewForCamera(CViewCamera* camera, float x, float y, float w, float h, float angle)
{
    if (!camera)
        return;
    if (camera->Is2D()) {
        for (CachedCamera& c : g_CameraCache) {
            const CViewCamera& k = c.camera;
            if (c.stamp >= 0 && Near(k.viewHeight, h) && Near(k.viewWidth, w) && Near(k.viewX, x) &&
                Near(k.viewY, y) && Near(k.angle, angle)) {
                c.stamp = Gfx_FrameNumber;
                camera->CopyFrom(k);
                camera->Apply();
                return;
            }
        }
        camera->viewX = x;
        camera->viewY = y;
        camera->viewWidth = w;
        camera->viewHeight = h;
        camera->angle = angle;
        camera->BuildOrthoFromView(x + w / 2.0f, y + h / 2.0f);
        camera->Apply();
        CachedCamera* slot = nullptr;
        for (CachedCamera& c : g_CameraCache) {
            if (c.stamp < 0) {
                slot = &c;
                break;
            }
        }
        if (!slot) {
            slot = &g_CameraCache[0];
            for (CachedCamera& c : g_CameraCache)
                if (c.stamp < slot->stamp)
                    slot = &c;
        }
        slot->camera = *camera;
        slot->stamp = Gfx_FrameNumber;
        return;
    }
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    const float a = -angle * float(M_PI) / 180.0f;
    float view[16], projection[16];
    Matrix_BuildLookAt(view, cx, cy, -w, cx, cy, 0.0f, std::sin(a), std::cos(a), 0.0f);
    Matrix_BuildPerspective(projection, 1.0f, -h / w, 1.0f, 32000.0f);
    camera->SetViewMatrix(view);
    camera->SetProjMatrix(projection);
    camera->Apply();
    g_LegacyView.x = x;
    g_LegacyView.y = y;
    g_LegacyView.width = w;
    g_LegacyView.height = h;
    g_LegacyView.angle = angle;
    Gfx_SetCullRectFromView(x, y, w, h, angle);
}

CViewCamera* Room_SetupDefaultView(float x, float y, float width, float height, float angle)
{
    CViewCamera* camera = g_CameraTable.Find(g_DefaultCameraId);
    Room_SetupViewForCamera(camera, x, y, width, height, angle);
    return camera;
}

void Room_UpdateViews()
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    if (!room->viewsEnabled) {
        for (int32_t k = 0; k < ROOM_RECORDS; ++k)
            Window_ClearViewMapping(k);
        return;
    }
    for (int32_t k = 0; k < ROOM_RECORDS; ++k) {
        RoomViewRecord& view = room->views[k];
        if (!view.visible)
            continue;
        if (LayerGameFlag) {
            const int32_t saved = Run_CurrentView;
            Run_CurrentView = k;
            if (CViewCamera* camera = g_CameraTable.Find(view.camera))
                camera->Update();
            Run_CurrentView = saved;
        } else if (view.object >= 0) {
            // The camera's own following serves the legacy views too: a throw-away camera carries the
            // view's rectangle, borders and speeds through one update.
            CViewCamera follow;
            follow.InitStatic();
            follow.viewX = view.xview;
            follow.viewY = view.yview;
            follow.viewWidth = view.wview;
            follow.viewHeight = view.hview;
            follow.borderX = float(view.hborder);
            follow.borderY = float(view.vborder);
            follow.speedX = float(view.hspeed);
            follow.speedY = float(view.vspeed);
            follow.target = view.object;
            follow.Update();
            view.xview = follow.viewX;
            view.yview = follow.viewY;
        }
    }
    float left = 999999.0f, top = 999999.0f, right = -999999.0f, bottom = -999999.0f;
    for (int32_t k = 0; k < ROOM_RECORDS; ++k) {
        Window_ClearViewMapping(k);
        const RoomViewRecord& view = room->views[k];
        if (!view.visible)
            continue;
        Window_SetViewMapping(k, view.surfaceId, view.camera, float(view.xport), float(view.yport),
                              float(view.wport), float(view.hport), view.xview, view.yview, view.wview, view.hview,
                              view.angle);
        left = std::min(left, float(view.xport));
        top = std::min(top, float(view.yport));
        right = std::max(right, float(view.xport + view.wport));
        bottom = std::max(bottom, float(view.yport + view.hport));
    }
    if (right > left && bottom > top) {
        g_PortScaleX = float(g_AppSurfaceWidth) / (right - left);
        g_PortScaleY = float(g_AppSurfaceHeight) / (bottom - top);
    }
}

void Room_UpdateWindowSize()
{
    const CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    int32_t w = room->width, h = room->height;
    if (room->viewsEnabled) {
        w = h = 0;
        for (const RoomViewRecord& view : room->views) {
            if (!view.visible)
                continue;
            w = std::max(w, view.xport + view.wport);
            h = std::max(h, view.yport + view.hport);
        }
    }
    w = std::min(std::max(w, 8), g_DisplayWidth);
    h = std::min(std::max(h, 8), g_DisplayHeight);
    if (w != Window_GetAppSurfaceWidth() || h != Window_GetAppSurfaceHeight())
        Gfx_SetBackbufferSize(w, h);
}

void Room_DrawAppSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h, bool keepAspect, bool reset)
{
    Batch_Flush();
    const RenderSurface* s = Surface_Find(surface);
    if (!s || s->texture < 0 || s->width <= 0 || s->height <= 0)
        return;
    if (reset) {
        for (int state : {RenderState_CullMode, RenderState_ZTestEnable, RenderState_Lighting, RenderState_FogEnable,
                          RenderState_BlendEnable, RenderState_AlphaTestEnable, RenderState_StencilEnable})
            GL_ApplyRenderState(state, 0);
    }
    float dx = float(x), dy = float(y), dw = float(w), dh = float(h);
    if (keepAspect) {
        const float a = float(s->width) / float(s->height);
        if (dh > dw / a) {
            const float drawn = dw / a;
            dy += (dh - drawn) / 2.0f;
            dh = drawn;
        } else if (dh < dw / a) {
            const float drawn = dh * a;
            dx += (dw - drawn) / 2.0f;
            dw = drawn;
        }
    }
    Surface_DrawStretchedExt(surface, 0xFFFFFF, dx, dy, dw, dh, 1.0f);
    Batch_Flush();
    if (reset)
        g_GpuState.ApplyAll();
}

void Display_UpdateGuiTransform()
{
    GuiState& g = g_Gui;
    const float ww = float(Window_GetWidth()), wh = float(Window_GetHeight());
    float gw = g.width, gh = g.height;
    if (gw < 0.0f)
        gw = AppSurfaceExists() ? float(g_AppSurfaceWidth) : ww;
    if (gh < 0.0f)
        gh = AppSurfaceExists() ? float(g_AppSurfaceHeight) : wh;
    float xscale, yscale, xoffset, yoffset;
    if (g.maximise) {
        xscale = g.xscale;
        yscale = g.yscale;
        xoffset = (g.xoffset == kGuiOffsetUnset ? 0.0f : g.xoffset) - std::floor(ww / 2.0f);
        yoffset = (g.yoffset == kGuiOffsetUnset ? 0.0f : g.yoffset) - std::floor(wh / 2.0f);
    } else {
        int left = 0, top = 0, right = 0, bottom = 0;
        Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
        const float dw = float(right - left), dh = float(bottom - top);
        xscale = gw > 0.0f ? dw / gw : 1.0f;
        yscale = gh > 0.0f ? dh / gh : 1.0f;
        xoffset = -std::floor(dw / 2.0f);
        yoffset = -std::floor(dh / 2.0f);
    }
    Matrix_BuildIdentity(g.view);
    g.view[0] = xscale;
    g.view[5] = yscale;
    g.view[12] = xoffset;
    g.view[13] = yoffset;
    g.view[14] = 16000.0f;
    std::memcpy(g.inverseView, g.view, sizeof g.view);
    Matrix_Invert(g.inverseView);
    g.cull.left = int(std::floor((-xoffset - ww / 2.0f) / xscale));
    g.cull.top = int(std::floor((-yoffset - wh / 2.0f) / yscale));
    g.cull.right = int(std::ceil((ww / 2.0f - xoffset) / xscale));
    g.cull.bottom = int(std::ceil((wh / 2.0f - yoffset) / yscale));
    Gfx_SetMatrices(nullptr, g.view, nullptr);
    g_CullRect = g.cull;
    Gfx_MarkCullRectDirty();
}

void Room_SetupGuiView()
{
    const int ww = Window_GetWidth(), wh = Window_GetHeight();
    Gfx_SetViewport(0, 0, ww, wh);
    float projection[16];
    Matrix_BuildOrtho(projection, float(ww), -(float(wh) * float(g_RenderTargetOrientation)), 1.0f, 32000.0f);
    Gfx_SetMatrices(nullptr, nullptr, projection);
    Display_UpdateGuiTransform();
}

namespace {

void DrawRoomTimed();

} // namespace

void DrawRoom()
{
    ProfileScope profile(PROFILE_DrawRoom);
    Timing_BeginBar(0xFF00FFFFu, "Draw");
    DrawRoomTimed();
    Timing_EndBar();
}

namespace {

void DrawRoomTimed()
{
    CGameRoom* room = Run_CurrentRoom;
    if (!room)
        return;
    PrepareAppSurface();
    const bool appSurface = AppSurfaceEnabled();
    const bool was3D = g_3DMode;
    if (LayerGameFlag)
        Gfx_Set3DMode(false);
    const int ww = Window_GetWidth(), wh = Window_GetHeight();
    Gfx_SetViewport(0, 0, ww, wh);
    WholeWindowView(float(ww), float(wh));
    g_PortScaleX = g_PortScaleY = 1.0f;

    const bool clear = room->clearDisplayBuffer && appSurface;
    const bool cleared = Room_PerformDrawEventClearing(g_CullRect, 8, 76, clear);
    if (appSurface)
        Surface_PushTarget(0, Gfx_ApplicationSurfaceId);
    Room_UpdateViews();

    if (room->viewsEnabled) {
        if (room->clearWindowBeforeViews)
            Gfx_ClearTarget(g_Window.colour, 0, 1, 1.0f);
        for (int32_t k = 0; k < ROOM_RECORDS; ++k)
            if (room->views[k].visible)
                DrawView(room, k);
        Batch_Flush();
    } else {
        Run_CurrentView = 0;
        Batch_Flush();
        Gfx_SetViewport(0, 0, g_AppSurfaceWidth, g_AppSurfaceHeight);
        WholeWindowView(float(room->width), float(room->height));
        DrawTheRoom(g_CullRect);
    }
    if (appSurface)
        Surface_PopTarget();

    const bool was3DAfter = g_3DMode;
    Gfx_Set3DMode(false);
    Gfx_SetViewport(0, 0, ww, wh);
    Gfx_SetupLegacyView(0.0f, 0.0f, float(ww), float(wh), 0.0f);
    g_PortScaleX = g_PortScaleY = 1.0f;
    if (!cleared && clear)
        Gfx_ClearTarget(g_Window.colour, 0, 1, 1.0f);
    Room_PerformDrawEvent(g_CullRect, 8, 77);
    if (Surface_StackDepth() != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        Gfx_Set3DMode(was3D);
        Run_CurrentView = 0;
        return;
    }
    if (LayerGameFlag)
        Gfx_SetDepth(0.0f);
    if (appSurface && g_AppSurface.drawEnabled)
        Room_DrawAppSurface(Gfx_ApplicationSurfaceId, 0, 0, ww, wh, g_KeepAspectOption, true);
    Gfx_Set3DMode(was3DAfter);
    Gfx_Set3DMode(false);
    if (!LayerGameFlag)
        Gfx_SetDepth(0.0f);

    g_SurfaceGuiPass = true;
    Room_SetupGuiView();
    Room_PerformDrawEvent(g_Gui.cull, 8, 74);
    Room_PerformDrawEvent(g_Gui.cull, 8, 64);
    Room_PerformDrawEvent(g_Gui.cull, 8, 75);
    g_SurfaceGuiPass = false;
    DrawCursor();
    Gfx_Set3DMode(was3D);
    Run_CurrentView = 0;
}

} // namespace

namespace {

int32_t CameraFromView(const RoomViewRecord& v)
{
    return g_CameraTable
        .CreateFromRoomView(v.xview, v.yview, v.wview, v.hview, float(v.hspeed), float(v.vspeed), float(v.hborder),
                            float(v.vborder), v.object)
        ->id;
}

int32_t CloneCamera(int32_t id)
{
    CViewCamera* camera = g_CameraTable.Clone(id);
    return camera ? camera->id : -1;
}

bool CameraExists(int32_t id)
{
    return id >= 0 && g_CameraTable.Find(id) != nullptr;
}

void MarkCameraPersistent(int32_t id, bool persistent)
{
    if (CViewCamera* camera = g_CameraTable.Find(id))
        camera->keepWithRoom = persistent;
}

// The clip-space corners (-1, 1), (1, 1), (1, -1), (-1, -1) through the inverse view-projection.
bool CameraRegion(int32_t id, float corners[8])
{
    CViewCamera* camera = id >= 0 ? g_CameraTable.Find(id) : nullptr;
    if (!camera)
        return false;
    if (camera->viewDirty)
        camera->Update();
    const float* m = camera->inverseViewProjection;
    const float cx[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, cy[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    for (int i = 0; i < 4; ++i) {
        const float w = cx[i] * m[3] + cy[i] * m[7] + m[15];
        const float d = w != 0.0f ? w : 1.0f;
        corners[i * 2] = (cx[i] * m[0] + cy[i] * m[4] + m[12]) / d;
        corners[i * 2 + 1] = (cx[i] * m[1] + cy[i] * m[5] + m[13]) / d;
    }
    return true;
}

} // namespace

void RoomDraw_InstallServices()
{
    RunServices& s = Run_Services;
    s.startFrame = [] {
        Start_Frame();
        Timing_BeginFrame();
    };
    s.endFrame = [](bool present) {
        Debug_DrawOverlay();
        End_Frame(present);
        if (present)
            Platform_PresentPending = true;
    };
    s.applyAllRenderStates = [] { g_GpuState.ApplyAll(); };
    s.checkDeferredReset = Gfx_CheckDeferredReset;
    s.resetAfterDisplayChange = [] { Gfx_ResetAfterDisplayChange(); };
    s.drawRoom = DrawRoom;
    s.updateWindowSize = Room_UpdateWindowSize;
    s.cameraFromView = CameraFromView;
    s.cloneCamera = CloneCamera;
    s.cameraExists = CameraExists;
    s.markCameraPersistent = MarkCameraPersistent;
    s.camerasBeginRoom = [] { g_CameraTable.BeginRoom(); };
    s.camerasEndRoom = [] { g_CameraTable.EndRoom(); };
    s.saveCameras = [](IBuffer* buffer) { g_CameraTable.Save(buffer); };
    s.loadCameras = [](IBuffer* buffer) {
        g_CameraTable.Load(buffer);
        return true;
    };
    s.cameraRegion = CameraRegion;
    // draw_tilemap and draw_tile: through the view being drawn.
    Tilemap_DrawFunctions.drawTilemap = [](const CLayer* layer, const CLayerTilemapElement* tilemap, float x, float y,
                                           float z) { Tilemap_Draw(g_CullRect, layer, tilemap, x, y, z); };
    Tilemap_DrawFunctions.drawTile = Tile_Draw;
}
