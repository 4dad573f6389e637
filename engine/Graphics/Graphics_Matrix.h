// 4 x 4 matrix maths: 16 floats row by row, row vectors (x, y, z, 1) x M, translation in m[12..14].
#pragma once

// Degrees to radians as a float.
constexpr float kDegToRad = 0.017453292f;

// out = a x b (a applies first). out may alias a or b.
void Matrix_Multiply(float* out, const float* a, const float* b);
// 1 and m replaced by its inverse; 0 and m unchanged when the determinant is 0.
int Matrix_Invert(float* m);
// Left-handed view looking from eye towards target.
void Matrix_BuildLookAt(float* out, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                        float targetZ, float upX, float upY, float upZ);
void Matrix_BuildRotationX(float* out, float degrees);
void Matrix_BuildRotationY(float* out, float degrees);
void Matrix_BuildRotationZ(float* out, float degrees);
// The axis (3 floats) is normalised in place.
void Matrix_BuildRotationAxis(float* out, float* axis, float degrees);
void Matrix_BuildPerspective(float* out, float width, float height, float zNear, float zFar);
void Matrix_BuildPerspectiveFov(float* out, float fovRadians, float aspect, float zNear, float zFar);
void Matrix_BuildOrtho(float* out, float width, float height, float zNear, float zFar);
void Matrix_BuildIdentity(float* out);
