// 4 x 4 matrix builders and operations of the renderer.
#include "engine/Graphics/Graphics_Matrix.h"

#include <cmath>
#include <cstring>

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero rather than becoming NaNs that would poison every later product.
Vec3 Normalise(Vec3 v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

void Matrix_BuildIdentity(float* out)
{
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = out[5] = out[10] = out[15] = 1.0f;
}

void Matrix_Multiply(float* out, const float* a, const float* b)
{
    float result[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    }
    std::memcpy(out, result, sizeof result);
}

int Matrix_Invert(float* m)
{
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f)
        return 0;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m[i] = inv[i] * invDet;
    return 1;
}

void Matrix_BuildLookAt(float* out, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                        float targetZ, float upX, float upY, float upZ)
{
    const Vec3 eye{eyeX, eyeY, eyeZ};
    const Vec3 z = Normalise(Sub(Vec3{targetX, targetY, targetZ}, eye));
    const Vec3 up = Normalise(Vec3{upX, upY, upZ});
    const Vec3 x = Normalise(Cross(up, z));
    const Vec3 y = Normalise(Cross(z, x));
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = x.x; out[4] = x.y; out[8] = x.z;
    out[1] = y.x; out[5] = y.y; out[9] = y.z;
    out[2] = z.x; out[6] = z.y; out[10] = z.z;
    out[12] = -Dot(x, eye);
    out[13] = -Dot(y, eye);
    out[14] = -Dot(z, eye);
    out[15] = 1.0f;
}

void Matrix_BuildRotationX(float* out, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = 1.0f;
    out[5] = c; out[6] = -s;
    out[9] = s; out[10] = c;
    out[15] = 1.0f;
}

void Matrix_BuildRotationY(float* out, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = c; out[2] = s;
    out[5] = 1.0f;
    out[8] = -s; out[10] = c;
    out[15] = 1.0f;
}

void Matrix_BuildRotationZ(float* out, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = c; out[1] = -s;
    out[4] = s; out[5] = c;
    out[10] = 1.0f;
    out[15] = 1.0f;
}

void Matrix_BuildRotationAxis(float* out, float* axis, float degrees)
{
    const Vec3 n = Normalise(Vec3{axis[0], axis[1], axis[2]});
    axis[0] = n.x;
    axis[1] = n.y;
    axis[2] = n.z;
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a), g = 1.0f - c;
    const float x = n.x, y = n.y, z = n.z;
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = x * x * g + c;     out[1] = x * y * g + z * s; out[2] = x * z * g - y * s;
    out[4] = x * y * g - z * s; out[5] = y * y * g + c;     out[6] = y * z * g + x * s;
    out[8] = x * z * g + y * s; out[9] = y * z * g - x * s; out[10] = z * z * g + c;
    out[15] = 1.0f;
}

void Matrix_BuildPerspective(float* out, float width, float height, float zNear, float zFar)
{
    Matrix_BuildIdentity(out);
    if (width == 0.0f || height == 0.0f || zNear == zFar)
        return;
    out[0] = 2.0f * zNear / width;
    out[5] = 2.0f * zNear / height;
    out[10] = zFar / (zFar - zNear);
    out[11] = 1.0f;
    out[14] = -zNear * zFar / (zFar - zNear);
    out[15] = 0.0f;
}

void Matrix_BuildPerspectiveFov(float* out, float fovRadians, float aspect, float zNear, float zFar)
{
    Matrix_BuildIdentity(out);
    if (fovRadians == 0.0f || aspect == 0.0f || zNear == zFar)
        return;
    const float t = std::tan(fovRadians / 2.0f);
    out[0] = 1.0f / t / aspect;
    out[5] = 1.0f / t;
    out[10] = zFar / (zFar - zNear);
    out[11] = 1.0f;
    out[14] = -zNear * zFar / (zFar - zNear);
    out[15] = 0.0f;
}

void Matrix_BuildOrtho(float* out, float width, float height, float zNear, float zFar)
{
    Matrix_BuildIdentity(out);
    if (width == 0.0f || height == 0.0f || zNear == zFar)
        return;
    out[0] = 2.0f / width;
    out[5] = 2.0f / height;
    out[10] = 1.0f / (zFar - zNear);
    out[14] = zNear / (zNear - zFar);
    out[15] = 1.0f;
}
