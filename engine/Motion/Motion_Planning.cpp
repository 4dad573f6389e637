// Straight-line and potential-field steps and the paths made from them.
#include "engine/Motion/Motion_Planning.h"

#include "engine/Object/Object_Instance.h"
#include "engine/Path/Path_Main.h"
#include "engine/Run/Run_CollisionQueries.h"

#include <cmath>

MotionPotentialSettings Motion_Potential;

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.29578f;

bool Free(CGameInstance* instance, float x, float y, const MotionObstacles& o)
{
    if (o.object >= 0)
        return !Command_PlaceMeeting(instance, o.object, x, y);
    return o.checkAll ? Command_PlaceEmpty(instance, -3, x, y) : Command_PlaceFree(instance, x, y);
}

float DirectionTo(float dx, float dy)
{
    if (dx != 0) {
        const float a = std::atan2(dy, dx) * kRadiansToDegrees;
        return a > 0 ? 360 - a : -a;
    }
    return dy > 0 ? 270 : (dy == 0 ? 0 : 90);
}

float Normalised(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

void MoveTo(CGameInstance* instance, float x, float y)
{
    instance->SetDirection(DirectionTo(x - instance->x, y - instance->y));
    instance->SetPosition(x, y);
}

bool TryDirection(CGameInstance* instance, float t, float s, const MotionObstacles& o)
{
    t = Normalised(t);
    float diff = std::fabs(t - Normalised(instance->direction));
    if (diff > 180)
        diff = 360 - diff;
    if (diff > Motion_Potential.maxRotation)
        return false;
    const float c = std::cos(t * kDegreesToRadians), sn = std::sin(t * kDegreesToRadians);
    const float ahead = Motion_Potential.ahead * s;
    if (!Free(instance, instance->x + ahead * c, instance->y - ahead * sn, o))
        return false;
    const float x = instance->x + s * c, y = instance->y - s * sn;
    if (!Free(instance, x, y, o))
        return false;
    instance->SetDirection(t);
    instance->SetPosition(x, y);
    return true;
}

// Simulates steps into the path; `stop` decides after each step that did not reach the goal.
template <typename Step, typename Stop>
int32_t SimulatePath(CGameInstance* instance, CPath* path, float gx, float gy, Step&& step, Stop&& stop)
{
    const float x = instance->x, y = instance->y, direction = instance->direction;
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
    path->AddPoint(instance->x, instance->y, 100);
    int32_t made = 0;
    for (;;) {
        const float beforeX = instance->x, beforeY = instance->y;
        if (step() == 1) {
            path->AddPoint(gx, gy, 100);
            made = 1;
            break;
        }
        if (stop(beforeX, beforeY))
            break;
    }
    instance->SetPosition(x, y);
    instance->SetDirection(direction);
    return made;
}

} // namespace

int32_t Motion_LinearStep(CGameInstance* instance, float gx, float gy, float s, MotionObstacles o)
{
    if (instance->x == gx && instance->y == gy)
        return 1;
    const float dx = gx - instance->x, dy = gy - instance->y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const bool reached = d <= s;
    const float tx = reached ? gx : instance->x + dx * s / d, ty = reached ? gy : instance->y + dy * s / d;
    if (!Free(instance, tx, ty, o))
        return reached ? 1 : 0;
    MoveTo(instance, tx, ty);
    return reached ? 1 : 0;
}

int32_t Motion_PotentialStep(CGameInstance* instance, float gx, float gy, float s, MotionObstacles o)
{
    if (instance->x == gx && instance->y == gy)
        return 1;
    const float dx = gx - instance->x, dy = gy - instance->y;
    if (std::sqrt(dx * dx + dy * dy) <= s) {
        if (Free(instance, gx, gy, o))
            MoveTo(instance, gx, gy);
        return 1;
    }
    const float g = DirectionTo(dx, dy);
    for (float k = 0; k < 180; k += Motion_Potential.rotationStep) {
        if (TryDirection(instance, g - k, s, o) || TryDirection(instance, g + k, s, o))
            return 0;
    }
    if (Motion_Potential.onSpot)
        instance->SetDirection(instance->direction + Motion_Potential.maxRotation);
    return 0;
}

int32_t Motion_LinearPath(CGameInstance* instance, CPath* path, float gx, float gy, float s, MotionObstacles o)
{
    if (!path || !(s > 0))
        return 0;
    return SimulatePath(
        instance, path, gx, gy, [&] { return Motion_LinearStep(instance, gx, gy, s, o); },
        [&](float beforeX, float beforeY) {
            if (instance->x == beforeX && instance->y == beforeY)
                return true;
            path->AddPoint(instance->x, instance->y, 100);
            return false;
        });
}

int32_t Motion_PotentialPath(CGameInstance* instance, CPath* path, float gx, float gy, float s, float factor,
                             MotionObstacles o)
{
    if (!(s > 0) || !path || factor < 1)
        return 0;
    const float sx = gx - instance->x, sy = gy - instance->y;
    const float limit = factor * std::sqrt(sx * sx + sy * sy);
    float lastLength = -1;
    int32_t unchanged = 0;
    return SimulatePath(
        instance, path, gx, gy, [&] { return Motion_PotentialStep(instance, gx, gy, s, o); },
        [&](float, float) {
            path->AddPoint(instance->x, instance->y, 100);
            const float length = path->GetLength();
            if (length > limit)
                return true;
            unchanged = length == lastLength ? unchanged + 1 : 0;
            lastLength = length;
            return unchanged > 100;
        });
}

void Motion_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot)
{
    Motion_Potential.maxRotation = maxRotation < 1 ? 1 : maxRotation;
    Motion_Potential.rotationStep = rotationStep < 1 ? 1 : rotationStep;
    Motion_Potential.ahead = ahead < 1 ? 1 : ahead;
    Motion_Potential.onSpot = onSpot;
}
