// The step's mouse pass: the touch gestures first, then mouse events (type 6) from device 0, the
// finger that holds it: buttons held, pressed and released, the pointer entering and leaving
// instances, and the wheel.
#include "engine/IO/IO_Input.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Object/Object_Event.h"
#include "engine/Run/Run_Dispatch.h"
#include "engine/Run/Run_Gesture.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_Step.h"
#include "engine/Support/Support_Helpers.h"

#include <initializer_list>

namespace {

constexpr int32_t kNoButton = 3;
constexpr int32_t kEnter = 10;
constexpr int32_t kLeave = 11;
constexpr int32_t kGlobalPress = 12;
constexpr int32_t kGlobalRelease = 13;
constexpr int32_t kWheelUp = 60;
constexpr int32_t kWheelDown = 61;

// Pointer-over field: bits 0..1 the relation (1 over, 2 not over), bits 2..3 its change.
constexpr uint16_t kOver = 1;
constexpr uint16_t kNotOver = 2;

float g_PointerX = 0, g_PointerY = 0;

void GlobalDispatch(int32_t number)
{
    Run_DispatchObjectEvent(EVENT_MOUSE, number);
}

void InstanceDispatch(int32_t number)
{
    const int64_t stamp = Run_EventPassCounter++;
    Run_ForEachListed(EVENT_MOUSE, number, stamp, [&](CGameInstance* instance) {
        if (instance->CollidesWithPoint(true, g_PointerX, g_PointerY))
            PerformEvent_Instance(instance, instance, EVENT_MOUSE, number);
    });
}

void HeldButtons()
{
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        if (IO_MouseButtonDown(b, 0) || IO_MouseButtonPressed(b, 0)) {
            any = true;
            InstanceDispatch(b - 1);
            GlobalDispatch(49 + b);
        }
    }
    if (!any)
        InstanceDispatch(kNoButton);
}

void UpdatePointerOver()
{
    const int64_t stamp = Run_EventPassCounter++;
    for (int32_t number : {kEnter, kLeave}) {
        for (int32_t k = 0; k < Object_EventListCount(EVENT_MOUSE, number); ++k) {
            CObjectType* object = Object_GetObject(Object_EventListObjects(EVENT_MOUSE, number)[k]);
            if (!object)
                continue;
            SLinkedList<CGameInstance>::Node* next = nullptr;
            for (auto* node = object->instances.head; node; node = next) {
                next = node->next;
                CGameInstance* instance = node->item;
                // Marking the instance with the stamp examines it once, whichever lists it is in.
                if (!instance->Usable() || instance->eventStamp >= stamp)
                    continue;
                instance->eventStamp = stamp;
                const uint16_t now = instance->CollidesWithPoint(true, g_PointerX, g_PointerY) ? kOver : kNotOver;
                instance->mouseState = uint16_t(now | ((now ^ (instance->mouseState & 3)) << 2));
            }
        }
    }
}

void EnterAndLeave()
{
    UpdatePointerOver();
    for (int32_t number : {kEnter, kLeave}) {
        // Enter needs bits 0 and 2, leave bits 1 and 3.
        const uint16_t mask = number == kEnter ? 0x5 : 0xA;
        const int64_t stamp = Run_EventPassCounter++;
        Run_ForEachListed(EVENT_MOUSE, number, stamp, [&](CGameInstance* instance) {
            if ((instance->mouseState & mask) == mask)
                PerformEvent_Instance(instance, instance, EVENT_MOUSE, number);
        });
    }
}

} // namespace

void HandleMouse()
{
    ProfileScope profile(PROFILE_HandleMouse);
    // The window is always visible on this platform (window_set_visible does nothing here).
    Gesture_Update();
    g_PointerX = float(Window_GetMouseX(0));
    g_PointerY = float(Window_GetMouseY(0));
    if (!LayerGameFlag)
        HeldButtons();
    for (int32_t b = 1; b <= 3; ++b) {
        if (IO_MouseButtonPressed(b, 0)) {
            InstanceDispatch(3 + b);
            GlobalDispatch(kGlobalPress);
            GlobalDispatch(52 + b);
        }
    }
    if (LayerGameFlag)
        HeldButtons();
    for (int32_t b = 1; b <= 3; ++b) {
        if (IO_MouseButtonReleased(b, 0)) {
            InstanceDispatch(6 + b);
            GlobalDispatch(kGlobalRelease);
            GlobalDispatch(55 + b);
        }
    }
    EnterAndLeave();
    if (IO_WheelUp(0))
        GlobalDispatch(kWheelUp);
    if (IO_WheelDown(0))
        GlobalDispatch(kWheelDown);
}
