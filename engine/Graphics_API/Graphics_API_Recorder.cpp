// Model recordings: collecting primitives as lists, re-colouring, and drawing at an offset.
#include "engine/Graphics_API/Graphics_API_Recorder.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_FrameState.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Matrix.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"

#include <algorithm>
#include <cstring>

GraphicsRecorder* g_CurrentRecorder = nullptr;

GraphicsRecorder::~GraphicsRecorder()
{
    ReleaseBuffers();
}

void GraphicsRecorder::AddPrimitive(int type, int n, const Vertex36* v)
{
    if (n <= 0)
        return;
    switch (type) {
    case PrimType_LineList: lines.insert(lines.end(), v, v + n); break;
    case PrimType_LineStrip:
        for (int i = 0; i + 1 < n; ++i) {
            lines.push_back(v[i]);
            lines.push_back(v[i + 1]);
        }
        break;
    case PrimType_TriangleList: triangles.insert(triangles.end(), v, v + n); break;
    case PrimType_TriangleStrip:
        // Every other triangle is turned round so that all keep the strip's winding.
        for (int i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0)
                triangles.insert(triangles.end(), {v[i], v[i + 1], v[i + 2]});
            else
                triangles.insert(triangles.end(), {v[i + 2], v[i + 1], v[i]});
        }
        break;
    case PrimType_TriangleFan:
        for (int i = 1; i + 1 < n; ++i)
            triangles.insert(triangles.end(), {v[0], v[i], v[i + 1]});
        break;
    default: points.insert(points.end(), v, v + n); break;
    }
}

void GraphicsRecorder::Recolour(uint32_t colour)
{
    const uint32_t to = colour & ~1u;
    for (std::vector<Vertex36>* list : {&triangles, &lines, &points})
        for (Vertex36& v : *list)
            if (v.colour == recordedColour)
                v.colour = to;
    ReleaseBuffers();
    recordedColour = to;
}

void GraphicsRecorder::ReleaseBuffers()
{
    for (const GLBuffer& b : buffers) {
        const GLuint name = b.name;
        g_GL.DeleteBuffers(1, &name);
    }
    buffers.clear();
}

std::vector<GraphicsRecorder::GLBuffer> GraphicsRecorder_CreateBuffers(const Vertex36* vertices, int n)
{
    std::vector<GraphicsRecorder::GLBuffer> out;
    for (int first = 0; first < n; first += kRecorderBufferVertices) {
        const int count = std::min(n - first, kRecorderBufferVertices);
        GLuint name = 0;
        g_GL.GenBuffers(1, &name);
        g_GL.BindBuffer(GL_ARRAY_BUFFER, name);
        g_GL.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * GLsizeiptr(sizeof(Vertex36)), vertices + first,
                        GL_STATIC_DRAW);
        out.push_back({name, count});
    }
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

namespace {

// Lines and points go through the batch in pieces it can hold (`unit` vertices make one primitive).
void QueueThroughBatch(int type, const std::vector<Vertex36>& list, GLTexture* texture, int unit)
{
    int piece = Batch_MaxVertices();
    piece -= piece % unit;
    const int total = int(list.size());
    for (int first = 0; first < total; first += piece) {
        const int n = std::min(total - first, piece);
        void* room = Batch_Alloc(type, texture, 36, n);
        if (!room)
            return;
        std::memcpy(room, list.data() + first, sizeof(Vertex36) * size_t(n));
    }
}

} // namespace

void GraphicsRecorder::Draw(float x, float y, float z)
{
    float saved[16], translation[16], world[16];
    Gfx_GetMatrix(MatrixSlot_World, saved);
    Matrix_BuildIdentity(translation);
    translation[12] = x;
    translation[13] = y;
    translation[14] = z;
    // The offset applies in model space, before the world transform in force.
    Matrix_Multiply(world, translation, saved);
    Gfx_SetMatrix(MatrixSlot_World, world);
    Gfx_MarkCullRectDirty();
    const int repeat = Gfx_GetTextureRepeat();
    Gfx_SetTextureRepeat(1);
    Batch_Flush();

    if (!triangles.empty()) {
        GLTexture_SetOnStage(Shader_BaseTextureStage(), texture);
        if (g_GLCaps.vertexBuffers) {
            if (buffers.empty()) {
                triangles.shrink_to_fit();
                buffers = GraphicsRecorder_CreateBuffers(triangles.data(), int(triangles.size()));
            }
            for (const GLBuffer& b : buffers) {
                g_GL.BindBuffer(GL_ARRAY_BUFFER, b.name);
                Batch_Draw(PrimType_TriangleList, b.count, nullptr, 36);
                g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
            }
        } else {
            const int total = int(triangles.size());
            for (int first = 0; first < total; first += kRecorderBufferVertices)
                Batch_Draw(PrimType_TriangleList, std::min(total - first, kRecorderBufferVertices),
                           triangles.data() + first, 36);
        }
    }
    QueueThroughBatch(PrimType_LineList, lines, texture, 2);
    QueueThroughBatch(PrimType_PointList, points, texture, 1);

    Batch_Flush();
    Gfx_SetTextureRepeat(repeat);
    Gfx_SetMatrix(MatrixSlot_World, saved);
    Gfx_MarkCullRectDirty();
}
