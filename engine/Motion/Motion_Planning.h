// Steps toward a goal without planning: the straight-line step that stops at obstacles, the
// potential-field step that turns around them, and the paths both fill by simulating their steps.
#pragma once

#include <cstdint>

class CGameInstance;
class CPath;

// What blocks: the instances of an object (object >= 0), else every instance (checkAll) or the
// solid ones.
struct MotionObstacles {
    int32_t object;
    bool checkAll;
};

// Each step answers 1 when the goal was within one step.
int32_t Motion_LinearStep(CGameInstance* instance, float gx, float gy, float stepSize, MotionObstacles obstacles);
int32_t Motion_PotentialStep(CGameInstance* instance, float gx, float gy, float stepSize, MotionObstacles obstacles);
// Each answers 1 when a path to the goal was made; the instance ends where it started.
int32_t Motion_LinearPath(CGameInstance* instance, CPath* path, float gx, float gy, float stepSize,
                          MotionObstacles obstacles);
int32_t Motion_PotentialPath(CGameInstance* instance, CPath* path, float gx, float gy, float stepSize, float factor,
                             MotionObstacles obstacles);
// Each value is raised to at least 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float ahead, bool onSpot);

struct MotionPotentialSettings {
    float maxRotation = 30;
    float rotationStep = 10;
    float ahead = 3;
    bool onSpot = true;
};
extern MotionPotentialSettings Motion_Potential;
