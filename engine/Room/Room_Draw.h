// Drawing a frame of the running room: the application surface the views draw into, the pre- and
// post-draw events, the per-frame view update, each view's viewport and camera, the GUI pass with
// its own coordinate space, and the cursor sprite; and, per view, the room's contents with the
// draw events.
#pragma once

#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"

#include <cstdint>

class CViewCamera;
class CGameInstance;
struct CLayer;
struct CLayerBackgroundElement;
struct CLayerInstanceElement;
struct CLayerTileElement;
struct CLayerTilemapElement;

// The application surface as the room drawing keeps it.
struct AppSurfaceState {
    bool wasEnabled = true;
    bool drawEnabled = true;       // application_surface_draw_enable
    int32_t width = -1;            // -1: the back-buffer size when first made
    int32_t height = -1;
    int32_t restoreWidth = -1;
    int32_t restoreHeight = -1;
    bool resizePending = false;
    int32_t newWidth = -1;
    int32_t newHeight = -1;
};
extern AppSurfaceState g_AppSurface;

// The GUI coordinate space (display_set_gui_size, display_set_gui_maximise). A negative size follows
// the application surface; kGuiOffsetUnset marks an offset that was not given.
constexpr float kGuiOffsetUnset = 2147483648.0f;
struct GuiState {
    float width = -1.0f, height = -1.0f;
    bool maximise = false;
    float xscale = 1.0f, yscale = 1.0f;
    float xoffset = kGuiOffsetUnset, yoffset = kGuiOffsetUnset;
    // GUI space to window space and back (window positions to GUI positions).
    float view[16];
    float inverseView[16];
    CullRect cull{0, 0, 0, 0};
};
extern GuiState g_Gui;

// Room drawing back to its start state (engine start, tests): the application surface, the GUI
// space and the camera cache.
void RoomDraw_Reset();
// Puts the room drawing, the frame brackets and the view cameras where the run loop calls them.
void RoomDraw_InstallServices();

void DrawRoom();
void Room_UpdateViews();
void Room_UpdateWindowSize();
void Room_DrawAppSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool keepAspect,
                         bool reset);
void Room_SetupGuiView();
void Display_UpdateGuiTransform();
void Room_SetupViewForCamera(CViewCamera* camera, float x, float y, float width, float height, float angle);
CViewCamera* Room_SetupDefaultView(float x, float y, float width, float height, float angle);
// Data load: a fresh default camera becomes the default camera id.
void Room_InitDefaultCamera();

// One view's contents (Room_DrawView.cpp).
void DrawTheRoom(const CullRect& cull);
void Room_PerformDrawEvent(const CullRect& cull, int32_t type, int32_t number);
// Clears the target to the window colour right before the first instance that performs the event
// when `clear` is set; answers whether it did.
bool Room_PerformDrawEventClearing(const CullRect& cull, int32_t type, int32_t number, bool clear);
void Room_DrawLayers(const CullRect& cull);
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number);
void Layer_DrawBackground(const CullRect& cull, const CLayer* layer, const CLayerBackgroundElement* element);
void Layer_DrawInstance(const CLayerInstanceElement* element);
void Layer_DrawTile(const CullRect& cull, const CLayer* layer, const CLayerTileElement* tile);
// A tilemap's cells that can touch the view (with a layer: at the tilemap's and layer's offset,
// else at x, y) at depth z; and one tile (Room_DrawTilemap.cpp).
void Tilemap_Draw(const CullRect& view, const CLayer* layer, const CLayerTilemapElement* tilemap, float x, float y,
                  float z);
void Tile_Draw(int32_t tileSet, uint32_t data, int32_t frame, float x, float y, float z);
// Passes the draw test: visible, neither destroyed nor deactivated.
bool Room_InstanceDrawable(const CGameInstance* instance);
// Its draw event when its object has one, else its sprite.
void Room_DrawInstance(CGameInstance* instance);
