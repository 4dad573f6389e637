// The gesture settings and the built-ins that read and change them.
#include "engine/Function/Function_Common.h"
#include "engine/Run/Run_Gesture.h"

GestureSettings g_GestureSettings;

namespace {

int64_t Microseconds(double seconds)
{
    return int64_t(seconds * 1000000.0);
}

double Seconds(int64_t microseconds)
{
    return double(microseconds) * 1e-06;
}

BUILTIN(F_GestureDragTime)
{
    g_GestureSettings.dragTime = Microseconds(QVGR(args, 0));
}

BUILTIN(F_GestureDragDistance)
{
    g_GestureSettings.dragDistance = QVGF(args, 0);
}

BUILTIN(F_GestureFlickSpeed)
{
    g_GestureSettings.flickSpeed = QVGF(args, 0);
}

BUILTIN(F_GestureDoubleTapTime)
{
    g_GestureSettings.doubleTapTime = Microseconds(QVGR(args, 0));
}

BUILTIN(F_GestureDoubleTapDistance)
{
    g_GestureSettings.doubleTapDistance = QVGF(args, 0);
}

BUILTIN(F_GesturePinchDistance)
{
    g_GestureSettings.pinchDistance = QVGF(args, 0);
}

BUILTIN(F_GesturePinchAngleTowards)
{
    g_GestureSettings.pinchAngleTowards = QVGF(args, 0);
}

BUILTIN(F_GesturePinchAngleAway)
{
    g_GestureSettings.pinchAngleAway = QVGF(args, 0);
}

BUILTIN(F_GestureRotateTime)
{
    g_GestureSettings.rotateTime = Microseconds(QVGR(args, 0));
}

BUILTIN(F_GestureRotateAngle)
{
    g_GestureSettings.rotateAngle = QVGF(args, 0);
}

BUILTIN(F_GestureTapCount)
{
    g_GestureSettings.tapCount = QVGB(args, 0);
}

BUILTIN(F_GestureGetDragTime)
{
    Result_SetReal(result, Seconds(g_GestureSettings.dragTime));
}

BUILTIN(F_GestureGetDragDistance)
{
    Result_SetReal(result, g_GestureSettings.dragDistance);
}

BUILTIN(F_GestureGetFlickSpeed)
{
    Result_SetReal(result, g_GestureSettings.flickSpeed);
}

BUILTIN(F_GestureGetDoubleTapTime)
{
    Result_SetReal(result, Seconds(g_GestureSettings.doubleTapTime));
}

BUILTIN(F_GestureGetDoubleTapDistance)
{
    Result_SetReal(result, g_GestureSettings.doubleTapDistance);
}

BUILTIN(F_GestureGetPinchDistance)
{
    Result_SetReal(result, g_GestureSettings.pinchDistance);
}

BUILTIN(F_GestureGetPinchAngleTowards)
{
    Result_SetReal(result, g_GestureSettings.pinchAngleTowards);
}

BUILTIN(F_GestureGetPinchAngleAway)
{
    Result_SetReal(result, g_GestureSettings.pinchAngleAway);
}

BUILTIN(F_GestureGetRotateTime)
{
    Result_SetReal(result, Seconds(g_GestureSettings.rotateTime));
}

BUILTIN(F_GestureGetRotateAngle)
{
    Result_SetReal(result, g_GestureSettings.rotateAngle);
}

BUILTIN(F_GestureGetTapCount)
{
    Result_SetReal(result, g_GestureSettings.tapCount ? 1.0 : 0.0);
}

} // namespace

void Builtins_RegisterGesture()
{
    const struct {
        const char* name;
        BuiltinFunction function;
    } setters[] = {
        {"gesture_drag_time", F_GestureDragTime},
        {"gesture_drag_distance", F_GestureDragDistance},
        {"gesture_flick_speed", F_GestureFlickSpeed},
        {"gesture_double_tap_time", F_GestureDoubleTapTime},
        {"gesture_double_tap_distance", F_GestureDoubleTapDistance},
        {"gesture_pinch_distance", F_GesturePinchDistance},
        {"gesture_pinch_angle_towards", F_GesturePinchAngleTowards},
        {"gesture_pinch_angle_away", F_GesturePinchAngleAway},
        {"gesture_rotate_time", F_GestureRotateTime},
        {"gesture_rotate_angle", F_GestureRotateAngle},
        {"gesture_tap_count", F_GestureTapCount},
    },
      getters[] = {
          {"gesture_get_drag_time", F_GestureGetDragTime},
          {"gesture_get_drag_distance", F_GestureGetDragDistance},
          {"gesture_get_flick_speed", F_GestureGetFlickSpeed},
          {"gesture_get_double_tap_time", F_GestureGetDoubleTapTime},
          {"gesture_get_double_tap_distance", F_GestureGetDoubleTapDistance},
          {"gesture_get_pinch_distance", F_GestureGetPinchDistance},
          {"gesture_get_pinch_angle_towards", F_GestureGetPinchAngleTowards},
          {"gesture_get_pinch_angle_away", F_GestureGetPinchAngleAway},
          {"gesture_get_rotate_time", F_GestureGetRotateTime},
          {"gesture_get_rotate_angle", F_GestureGetRotateAngle},
          {"gesture_get_tap_count", F_GestureGetTapCount},
      };
    for (const auto& s : setters)
        Code_Function_Add(s.name, s.function, 1);
    for (const auto& g : getters)
        Code_Function_Add(g.name, g.function, 0);
}
