// What the run loop calls in the modules beside it: the renderer's frame and room drawing, the
// cameras of views, input, networking, the mouse and physics passes, particles and the debugger
// link. Each module installs its entries; a null entry does nothing (headless tests run that way).
#pragma once

#include <cstdint>

class CGameRoom;
class CPhysicsWorld;
class IBuffer;
struct RoomViewRecord;

struct RunServices {
    // The frame and the room drawing.
    void (*startFrame)();
    void (*endFrame)(bool present);
    void (*applyAllRenderStates)();       // start of every step
    void (*resetRenderStates)();          // game end
    void (*checkDeferredReset)();
    void (*resetAfterDisplayChange)();
    void (*drawRoom)();
    void (*updateWindowSize)();
    void (*setCursor)(int32_t cursor);
    void (*setTextureInterpolation)(bool on);
    void (*resetTextState)();
    void (*setDrawColour)(uint32_t colour);

    // Cameras of views (layer games).
    int32_t (*cameraFromView)(const RoomViewRecord& view);   // a new camera's id
    int32_t (*cloneCamera)(int32_t camera);                  // -1 when no camera has that id
    bool (*cameraExists)(int32_t camera);
    void (*markCameraPersistent)(int32_t camera, bool persistent);
    void (*camerasBeginRoom)();
    void (*camerasEndRoom)();                                // frees the cameras of non-persistent rooms
    void (*saveCameras)(IBuffer* buffer);
    bool (*loadCameras)(IBuffer* buffer);
    // The four corners (x0, y0 ... x3, y3) of what a camera shows; false when it does not exist.
    bool (*cameraRegion)(int32_t camera, float corners[8]);

    // Input, the platform and the remote debugger.
    void (*inputUpdate)();                // the input update of a step and the platform's pause event
    void (*drawVirtualKeys)();
    void (*resetVirtualKeys)();
    void (*saveVirtualKeys)(IBuffer* buffer);
    bool (*loadVirtualKeys)(IBuffer* buffer);
    void (*platformEvents)();             // push notifications and system events, before the async pass
    void (*networkPoll)();
    void (*debugUpdate)();
    void (*debugEndRestart)();
    void (*gamepadsRediscover)();

    // A sprite's playback speed and its kind (1: frames per game step, else frames per second);
    // false when the sprite does not exist.
    bool (*spritePlayback)(int32_t sprite, float* speed, int32_t* speedType);

    // Passes of other modules.
    void (*handleMouse)();
    // Steps the room's physics world; true when it handled motion and contacts.
    bool (*physicsStep)(CPhysicsWorld* world, int32_t rate, bool anyPath);
    void (*particlesUpdate)();
    void (*particlesRoomStart)();
    void (*particlesRoomEnd)();
    void (*particlesRelayer)();           // systems whose depth changed, with the pending lists
    void (*effectsClear)();
};
extern RunServices Run_Services;
