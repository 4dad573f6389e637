// Instance motion: position, direction and speed kept together with hspeed and vspeed, friction
// and gravity once a step, and following a path with its end actions.
#include "engine/Object/Object_Instance.h"

#include "engine/Path/Path_Main.h"
#include "engine/Run/Run_CollisionTree.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

// A value within 0.0001 of an integer becomes that integer, so that motion along the axes stays
// exact.
float Snap(float v)
{
    float r = std::nearbyint(v);
    return std::fabs(v - r) < 0.0001f ? r : v;
}

float Clamp01(float v)
{
    if (!(v >= 0))
        return 0;
    return v > 1 ? 1 : v;
}

const CPath* FollowedPath(const CGameInstance* instance)
{
    if (!instance->pathRecord)
        return nullptr;
    const CPath* path = Path_GetPath(instance->pathRecord->path_index);
    return path && path->GetLength() > 0 ? path : nullptr;
}

} // namespace

void CGameInstance::MarkMoved()
{
    flags |= INSTANCE_BBOX_DIRTY;
    Collision_MarkMoved(this);
}

void CGameInstance::SpeedFromDirection()
{
    float radians = direction * kDegreesToRadians;
    hspeed = Snap(speed * std::cos(radians));
    vspeed = Snap(-speed * std::sin(radians));
}

void CGameInstance::SetDirection(float degrees)
{
    direction = std::fmod(degrees, 360.0f);
    SpeedFromDirection();
    MarkMoved();
}

void CGameInstance::SetSpeed(float value)
{
    if (value == speed)
        return;
    speed = value;
    SpeedFromDirection();
    MarkMoved();
}

void CGameInstance::SetHSpeed(float value)
{
    if (value == hspeed)
        return;
    hspeed = value;
    ComputeDirectionSpeed();
}

void CGameInstance::SetVSpeed(float value)
{
    if (value == vspeed)
        return;
    vspeed = value;
    ComputeDirectionSpeed();
}

void CGameInstance::ComputeDirectionSpeed()
{
    if (hspeed == 0) {
        direction = vspeed > 0 ? 270.0f : (vspeed < 0 ? 90.0f : 0.0f);
    } else {
        float a = std::atan2(vspeed, hspeed) * kRadiansToDegrees;
        direction = a > 0 ? 360.0f - a : -a;
    }
    direction = std::fmod(Snap(direction), 360.0f);
    speed = Snap(std::sqrt(hspeed * hspeed + vspeed * vspeed));
    MarkMoved();
}

void CGameInstance::AddMotion(float degrees, float amount)
{
    float radians = degrees * kDegreesToRadians;
    hspeed += amount * std::cos(radians);
    vspeed -= amount * std::sin(radians);
    ComputeDirectionSpeed();
}

void CGameInstance::ApplyFrictionGravityNonZero()
{
    if (friction != 0) {
        float slowed = speed > 0 ? speed - friction : speed + friction;
        if (speed != 0 && ((speed > 0 && slowed < 0) || (speed < 0 && slowed > 0))) {
            speed = 0;
            hspeed = 0;
            vspeed = 0;
            MarkMoved();
        } else if (speed != 0 && slowed != speed) {
            speed = slowed;
            SpeedFromDirection();
            MarkMoved();
        }
    }
    if (gravity != 0) {
        float radians = gravity_direction * kDegreesToRadians;
        hspeed += gravity * std::cos(radians);
        vspeed -= gravity * std::sin(radians);
        ComputeDirectionSpeed();
    }
}

void CGameInstance::SetPathPosition(float value)
{
    PathRecord()->path_position = Clamp01(value);
}

void CGameInstance::SetPathPositionPrevious(float value)
{
    PathRecord()->path_positionprevious = Clamp01(value);
}

void CGameInstance::StartPath(int32_t pathIndex, bool relative, int32_t endAction, float pathSpeed, float scale,
                              float orientation)
{
    InstancePathRecord* record = PathRecord();
    record->path_index = pathIndex;
    if (pathIndex < 0)
        return;
    const CPath* path = Path_GetPath(pathIndex);
    if (!path || !(path->GetLength() > 0)) {
        record->path_index = -1;
        return;
    }
    record->path_speed = pathSpeed;
    record->path_position = pathSpeed < 0 ? 1.0f : 0.0f;
    record->path_positionprevious = Clamp01(record->path_position);
    record->path_scale = scale;
    if (scale < 0) {
        record->path_index = -1;
        return;
    }
    record->path_orientation = orientation;
    record->path_endaction = endAction;
    if (relative) {
        record->pathOriginX = x;
        record->pathOriginY = y;
    } else {
        float start = pathSpeed < 0 ? 1.0f : 0.0f;
        SetPosition(path->GetX(start), path->GetY(start));
        record->pathOriginX = path->GetX(0);
        record->pathOriginY = path->GetY(0);
    }
}

bool CGameInstance::AdvanceRecordedPath()
{
    const CPath* path = FollowedPath(this);
    if (!path)
        return false;
    InstancePathRecord& r = *pathRecord;
    // A scale of 0 shrinks the path to a point: there is nothing to advance along, and the step
    // below would divide by the scale.
    if (r.path_scale == 0)
        return false;
    const float theta = r.path_orientation * kDegreesToRadians;
    const float c = std::cos(theta), s = std::sin(theta);

    float px, py, factor;
    path->GetPosition(r.path_position, &px, &py, &factor);
    r.path_position = Clamp01(r.path_position + r.path_speed * (factor / (r.path_scale * 100.0f)) / path->GetLength());

    bool ended = false;
    if (!(r.path_position > 0 && r.path_position < 1)) {
        ended = r.path_speed != 0;
        const bool atStart = r.path_position == 0 && r.path_speed < 0;
        const bool atEnd = r.path_position == 1 && r.path_speed > 0;
        switch (r.path_endaction) {
        case 0:
            if (atStart || atEnd)
                r.path_index = -1;
            break;
        case 1:
            if (atStart)
                r.path_position = 1;
            else if (atEnd)
                r.path_position = 0;
            break;
        case 2: {
            float dx = path->GetX(1) - path->GetX(0);
            float dy = path->GetY(1) - path->GetY(0);
            float shiftX = (dx * c + dy * s) * r.path_scale;
            float shiftY = (dy * c - dx * s) * r.path_scale;
            if (atEnd) {
                r.pathOriginX += shiftX;
                r.pathOriginY += shiftY;
                r.path_position = 0;
            } else if (atStart) {
                r.pathOriginX -= shiftX;
                r.pathOriginY -= shiftY;
                r.path_position = 1;
            }
            break;
        }
        case 3:
            if (atStart)
                r.path_speed = std::fabs(r.path_speed);
            else if (atEnd)
                r.path_speed = -std::fabs(r.path_speed);
            break;
        default:
            r.path_index = -1;
            r.path_position = 1;
            break;
        }
    }

    path->GetPosition(r.path_position, &px, &py, &factor);
    px -= path->GetX(0);
    py -= path->GetY(0);
    const float targetX = r.pathOriginX + (px * c + py * s) * r.path_scale;
    const float targetY = r.pathOriginY + (py * c - px * s) * r.path_scale;
    // The instance moves by position, keeping the direction of its last path step.
    SetHSpeed(targetX - x);
    SetVSpeed(targetY - y);
    if (speed != 0) {
        speed = 0;
        hspeed = 0;
        vspeed = 0;
        MarkMoved();
    }
    SetPosition(targetX, targetY);
    return ended;
}
