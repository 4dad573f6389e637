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

// A time is given and answered in seconds and kept in microseconds; a distance, speed or angle as it
// is; the tap count as a flag.
template <int64_t GestureSettings::*Field>
BUILTIN(F_SetTime)
{
    g_GestureSettings.*Field = Microseconds(QVGR(args, 0));
}

template <float GestureSettings::*Field>
BUILTIN(F_SetFloat)
{
    g_GestureSettings.*Field = QVGF(args, 0);
}

template <bool GestureSettings::*Field>
BUILTIN(F_SetFlag)
{
    g_GestureSettings.*Field = QVGB(args, 0);
}

template <int64_t GestureSettings::*Field>
BUILTIN(F_GetTime)
{
    Result_SetReal(result, Seconds(g_GestureSettings.*Field));
}

template <float GestureSettings::*Field>
BUILTIN(F_GetFloat)
{
    Result_SetReal(result, g_GestureSettings.*Field);
}

template <bool GestureSettings::*Field>
BUILTIN(F_GetFlag)
{
    Result_SetReal(result, g_GestureSettings.*Field ? 1.0 : 0.0);
}

} // namespace

void Builtins_RegisterGesture()
{
    using G = GestureSettings;
    const struct {
        const char* name;
        BuiltinFunction function;
    } setters[] = {
        {"gesture_drag_time", F_SetTime<&G::dragTime>},
        {"gesture_drag_distance", F_SetFloat<&G::dragDistance>},
        {"gesture_flick_speed", F_SetFloat<&G::flickSpeed>},
        {"gesture_double_tap_time", F_SetTime<&G::doubleTapTime>},
        {"gesture_double_tap_distance", F_SetFloat<&G::doubleTapDistance>},
        {"gesture_pinch_distance", F_SetFloat<&G::pinchDistance>},
        {"gesture_pinch_angle_towards", F_SetFloat<&G::pinchAngleTowards>},
        {"gesture_pinch_angle_away", F_SetFloat<&G::pinchAngleAway>},
        {"gesture_rotate_time", F_SetTime<&G::rotateTime>},
        {"gesture_rotate_angle", F_SetFloat<&G::rotateAngle>},
        {"gesture_tap_count", F_SetFlag<&G::tapCount>},
    },
      getters[] = {
          {"gesture_get_drag_time", F_GetTime<&G::dragTime>},
          {"gesture_get_drag_distance", F_GetFloat<&G::dragDistance>},
          {"gesture_get_flick_speed", F_GetFloat<&G::flickSpeed>},
          {"gesture_get_double_tap_time", F_GetTime<&G::doubleTapTime>},
          {"gesture_get_double_tap_distance", F_GetFloat<&G::doubleTapDistance>},
          {"gesture_get_pinch_distance", F_GetFloat<&G::pinchDistance>},
          {"gesture_get_pinch_angle_towards", F_GetFloat<&G::pinchAngleTowards>},
          {"gesture_get_pinch_angle_away", F_GetFloat<&G::pinchAngleAway>},
          {"gesture_get_rotate_time", F_GetTime<&G::rotateTime>},
          {"gesture_get_rotate_angle", F_GetFloat<&G::rotateAngle>},
          {"gesture_get_tap_count", F_GetFlag<&G::tapCount>},
      };
    for (const auto& s : setters)
        Code_Function_Add(s.name, s.function, 1);
    for (const auto& g : getters)
        Code_Function_Add(g.name, g.function, 0);
}
