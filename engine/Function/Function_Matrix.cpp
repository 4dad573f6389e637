// Matrix built-ins: script matrices (one-row arrays of 16 reals), the renderer's view, projection
// and world matrices, a stack of matrices, frustum culling of spheres, and the batch flushes.
// D3D_RegisterFunctions is the 3-D registrar these and the GPU-state names register through.
#include "engine/Code/Code_Error.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Function/Function_Graphics.h"
#include "engine/Function/Function_LayerCommon.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Support/Support_Helpers.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kStackSize = 50;

float g_Stack[kStackSize + 1][16];
int g_StackDepth = 0;
float g_Frustum[6][4] = {};

// The 16 entries of a matrix argument; false when it is not an array whose first row holds 16.
bool IsArray(const DynValue& value)
{
    return value.Kind() == KIND_ARRAY && value.arr;
}

bool ReadMatrix(const DynValue& value, float* out)
{
    if (!IsArray(value) || value.arr->rowCount < 1 || value.arr->rows[0].length != 16)
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = float(DynValue_ToReal(value.arr->rows[0].elements[i]));
    return true;
}

void SetMatrixResult(DynValue* result, const float* m, int count = 16)
{
    double values[16];
    for (int i = 0; i < count; ++i)
        values[i] = double(m[i]);
    LayerArgs_SetRealArray(result, values, count);
}

void ReportFatal(const char* message)
{
    Error_ShowRuntime(message, true);
}

BUILTIN(F_MatrixGet)
{
    const int type = QVGI32(args, 0);
    if (type < 0 || type > 2) {
        ReportFatal("Illegal matrix type");
        return;
    }
    float m[16];
    Gfx_GetMatrix(type, m);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixSet)
{
    const int type = QVGI32(args, 0);
    if (type < 0 || type > 2) {
        ReportFatal("Illegal matrix type");
        return;
    }
    float m[16];
    if (argc < 2 || !ReadMatrix(args[1], m)) {
        ReportFatal("Illegal matrix");
        return;
    }
    Gfx_SetMatrix(type, m);
    if (type == MatrixSlot_World)
        Gfx_UpdateCullRect();
}

BUILTIN(F_MatrixBuildIdentity)
{
    float m[16];
    Matrix_BuildIdentity(m);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuild)
{
    if (argc != 9) {
        ReportFatal("Illegal argument count or type");
        return;
    }
    const float x = QVGF(args, 0), y = QVGF(args, 1), z = QVGF(args, 2);
    const float ax = QVGF(args, 3) * -kDegToRad, ay = QVGF(args, 4) * -kDegToRad, az = QVGF(args, 5) * -kDegToRad;
    const float xs = QVGF(args, 6), ys = QVGF(args, 7), zs = QVGF(args, 8);
    const float sx = std::sin(ax), cx = std::cos(ax), sy = std::sin(ay), cy = std::cos(ay);
    const float sz = std::sin(az), cz = std::cos(az);
    const float m[16] = {
        (cz * cy - sz * sx * sy) * xs, (cz * sx * sy + sz * cy) * ys, -cx * sy * zs, 0,
        -cx * sz * xs, cz * cx * ys, sx * zs, 0,
        (sz * sx * cy + cz * sy) * xs, (sz * sy - cz * sx * cy) * ys, cx * cy * zs, 0,
        x, y, z, 1,
    };
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildLookAt)
{
    float v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = QVGF(args, i);
    float m[16];
    Matrix_BuildLookAt(m, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildOrtho)
{
    float m[16];
    Matrix_BuildOrtho(m, QVGF(args, 0), QVGF(args, 1), QVGF(args, 2), QVGF(args, 3));
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildPerspective)
{
    const float w = QVGF(args, 0), h = QVGF(args, 1), zn = QVGF(args, 2), zf = QVGF(args, 3);
    if (w == 0.0f || h == 0.0f) {
        ReportFatal("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    float m[16];
    Matrix_BuildPerspective(m, w, h, zn, zf);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixBuildPerspectiveFov)
{
    const float fov = QVGF(args, 0), aspect = QVGF(args, 1), zn = QVGF(args, 2), zf = QVGF(args, 3);
    if (fov == 0.0f || aspect == 0.0f) {
        ReportFatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    float m[16];
    Matrix_BuildPerspectiveFov(m, fov * kDegToRad, aspect, zn, zf);
    SetMatrixResult(result, m);
}

BUILTIN(F_MatrixMultiply)
{
    if (argc != 2) {
        Error_Fatal("Illegal argument count expected 2 got %d", argc);
        return;
    }
    if (!IsArray(args[0]) || !IsArray(args[1])) {
        Error_Fatal("Illegal argument type expected array");
        return;
    }
    float a[16], b[16];
    if (!ReadMatrix(args[0], a) || !ReadMatrix(args[1], b)) {
        Error_Fatal("Illegal matrix expected array with 16 elements");
        return;
    }
    float m[16];
    Matrix_Multiply(m, a, b);
    SetMatrixResult(result, m);
}

// The matrix must hold its 16 entries: a shorter array is refused like any other non-matrix.
BUILTIN(F_MatrixTransformVertex)
{
    float m[16];
    if (!ReadMatrix(args[0], m)) {
        ReportFatal("Illegal argument type");
        return;
    }
    const float x = QVGF(args, 1), y = QVGF(args, 2), z = QVGF(args, 3);
    const float out[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                          x * m[2] + y * m[6] + z * m[10] + m[14]};
    SetMatrixResult(result, out, 3);
}

BUILTIN(F_FrustumBuild)
{
    float view[16], projection[16], m[16];
    Gfx_GetMatrix(MatrixSlot_View, view);
    Gfx_GetMatrix(MatrixSlot_Projection, projection);
    Matrix_Multiply(m, view, projection);
    auto column = [&](int j, int k) { return m[4 * k + j]; };
    const struct {
        int a, b;
        float sign;
    } planes[6] = {{3, 0, 1}, {3, 0, -1}, {3, 1, -1}, {3, 1, 1}, {2, -1, 0}, {3, 2, -1}};
    for (int p = 0; p < 6; ++p) {
        float plane[4];
        for (int k = 0; k < 4; ++k)
            plane[k] = column(planes[p].a, k) + (planes[p].b >= 0 ? planes[p].sign * column(planes[p].b, k) : 0.0f);
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        for (int k = 0; k < 4; ++k)
            g_Frustum[p][k] = plane[k] / length;
    }
    Result_SetReal(result, 0.0);
}

BUILTIN(F_FrustumTestSphere)
{
    const float x = QVGF(args, 0), y = QVGF(args, 1), z = QVGF(args, 2), r = QVGF(args, 3);
    for (const float* p : g_Frustum) {
        if (p[0] * x + p[1] * y + p[2] * z + p[3] + r < 0.0f) {
            Result_SetReal(result, 0.0);
            return;
        }
    }
    Result_SetReal(result, 1.0);
}

BUILTIN(F_DrawFlush)
{
    Batch_Flush();
    Result_SetReal(result, 0.0);
}

BUILTIN(F_DrawTextureFlush)
{
    Batch_Flush();
    Texture_FlushAll(0);
    Result_SetReal(result, 0.0);
    Debug_QueueEngineMessage(4, "Flushed all textures");
}

// ---- the stack

BUILTIN(F_MatrixStackPush)
{
    if (g_StackDepth >= kStackSize) {
        ReportFatal("matrix_stack_push() - stack is full");
        return;
    }
    const float* top = g_Stack[g_StackDepth];
    if (argc < 1) {
        std::memcpy(g_Stack[g_StackDepth + 1], top, sizeof g_Stack[0]);
        ++g_StackDepth;
        return;
    }
    if (!IsArray(args[0])) {
        Error_ShowRuntime("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    float m[16];
    if (!ReadMatrix(args[0], m)) {
        ReportFatal("matrix_stack_multiply() - matrix not valid");
        return;
    }
    Matrix_Multiply(g_Stack[g_StackDepth + 1], m, top);
    ++g_StackDepth;
}

BUILTIN(F_MatrixStackPop)
{
    if (g_StackDepth > 0)
        --g_StackDepth;
    else
        Matrix_BuildIdentity(g_Stack[0]);
}

BUILTIN(F_MatrixStackSet)
{
    if (argc != 1 || !IsArray(args[0])) {
        Error_ShowRuntime("matrix_stack_set() - expects matrix", false);
        return;
    }
    float m[16];
    if (!ReadMatrix(args[0], m)) {
        ReportFatal("matrix_stack_set() - Illegal matrix");
        return;
    }
    std::memcpy(g_Stack[g_StackDepth], m, sizeof m);
}

BUILTIN(F_MatrixStackClear)
{
    g_StackDepth = 0;
    Matrix_BuildIdentity(g_Stack[0]);
}

BUILTIN(F_MatrixStackTop)
{
    SetMatrixResult(result, g_Stack[g_StackDepth]);
}

BUILTIN(F_MatrixStackIsEmpty)
{
    Result_SetReal(result, g_StackDepth == 0 ? 1.0 : 0.0);
}

} // namespace

void D3D_RegisterFunctions()
{
    if (!LayerGameFlag)
        D3D_RegisterLegacyFunctions();
    Code_Function_Add("matrix_get", F_MatrixGet, 1);
    Code_Function_Add("matrix_set", F_MatrixSet, 2);
    Code_Function_Add("matrix_build_identity", F_MatrixBuildIdentity, 0);
    Code_Function_Add("matrix_build", F_MatrixBuild, 9);
    Code_Function_Add("matrix_build_lookat", F_MatrixBuildLookAt, 9);
    Code_Function_Add("matrix_build_projection_ortho", F_MatrixBuildOrtho, 4);
    Code_Function_Add("matrix_build_projection_perspective", F_MatrixBuildPerspective, 4);
    Code_Function_Add("matrix_build_projection_perspective_fov", F_MatrixBuildPerspectiveFov, 4);
    Code_Function_Add("matrix_multiply", F_MatrixMultiply, 2);
    Code_Function_Add("matrix_transform_vertex", F_MatrixTransformVertex, 4);
    Code_Function_Add("frustum_build", F_FrustumBuild, 0);
    Code_Function_Add("frustum_test_sphere", F_FrustumTestSphere, 4);
    Code_Function_Add("draw_texture_flush", F_DrawTextureFlush, 0);
    Code_Function_Add("draw_flush", F_DrawFlush, 0);
    if (!LayerGameFlag)
        return;
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0);
    Code_Function_Add("matrix_stack_push", F_MatrixStackPush, 0);
    Code_Function_Add("matrix_stack_pop", F_MatrixStackPop, 0);
    Code_Function_Add("matrix_stack_set", F_MatrixStackSet, 1);
    Code_Function_Add("matrix_stack_clear", F_MatrixStackClear, 0);
    Code_Function_Add("matrix_stack_top", F_MatrixStackTop, 0);
    Code_Function_Add("matrix_stack_is_empty", F_MatrixStackIsEmpty, 0);
    Gpu_RegisterFunctions();
    Light_RegisterFunctions();
    g_StackDepth = 0;
    Matrix_BuildIdentity(g_Stack[0]);
}
