// The draw batch: allocation with its flush rules, strip joins, the GL draw and frozen buffers.
#include "engine/Graphics/Graphics_Batch.h"

#include "engine/Debug/Debug_Profiler.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <cstring>

DrawBatch g_DrawBatch;

namespace {

void CopyVertex(int to, int from)
{
    DrawBatch& b = g_DrawBatch;
    std::memcpy(b.memory + size_t(to) * b.stride, b.memory + size_t(from) * b.stride, size_t(b.stride));
}

// Joins the last strip to the one before with degenerate triangles. It runs only once the new
// strip's vertices are written, at the next strip allocation or at the flush.
void CompleteJoin()
{
    DrawBatch& b = g_DrawBatch;
    const int j = b.joinIndex;
    if (j == 0)
        return;
    b.joinIndex = 0;
    CopyVertex(j, j - 1);
    if (j % 2 == 0) {
        CopyVertex(j + 1, j + 2);
    } else {
        CopyVertex(j + 1, j + 3);
        CopyVertex(j + 2, j + 3);
    }
}

int NextPowerOfTwo(int64_t n)
{
    int64_t p = 1;
    while (p < n)
        p <<= 1;
    return int(p);
}

GLenum GLPrimitive(int type)
{
    switch (type) {
    case PrimType_PointList: return GL_POINTS;
    case PrimType_LineList: return GL_LINES;
    case PrimType_LineStrip: return GL_LINE_STRIP;
    case PrimType_TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimType_TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

void Pointer(int location, int components, GLenum type, bool normalised, int stride, const uint8_t* data, int offset)
{
    if (location < 0)
        return;
    g_GL.VertexAttribPointer(GLuint(location), components, type, normalised ? GL_TRUE : GL_FALSE, stride,
                             data + offset);
}

// Points each format element at the attribute the program takes it in.
void FormatPointers(const ShaderProgram* program, const VertexFormat* format, const uint8_t* data)
{
    const int stride = format->stride;
    auto point = [&](int location, int e) {
        const VertexAttribDesc& d = format->attributes[e];
        Pointer(location, d.components, d.componentType, d.normalised, stride, data, format->elements[e].offset);
    };
    if (!format->attributes)
        return;
    if (!program->attribLocations) {
        for (int e = 0; e < format->elementCount; ++e) {
            switch (format->elements[e].usage) {
            case VFUsage_Position: point(program->attributeLocations[SA_Position], e); break;
            case VFUsage_Colour: point(program->attributeLocations[SA_Colour], e); break;
            case VFUsage_Normal: point(program->attributeLocations[SA_Normal], e); break;
            case VFUsage_TextureCoord: point(program->attributeLocations[SA_TextureCoord], e); break;
            default: break;
            }
        }
        return;
    }
    if (!program->attribUsages) {
        const int n = program->attribCount < format->elementCount ? program->attribCount : format->elementCount;
        for (int i = 0; i < n; ++i)
            point(program->attribLocations[i], i);
        return;
    }
    for (int a = 0; a < program->attribCount; ++a) {
        if (program->attribLocations[a] < 0)
            continue;
        const int e = VertexFormat_MatchElement(format, program->attribUsages[a], program->attribOrdinals[a]);
        if (e >= 0)
            point(program->attribLocations[a], e);
    }
}

} // namespace

void* Batch_Alloc(int type, GLTexture* texture, int layout, int n)
{
    DrawBatch& b = g_DrawBatch;
    const int stride = VertexLayout_Stride(layout);
    if (stride <= 0) {
        // A stride of 1 for an unknown format would let n vertices of the real size overrun the
        // batch: nothing is queued.
        DebugOutput("Invalid vertex format: 0x%x\n", unsigned(layout));
        return nullptr;
    }
    if (n < 0)
        return nullptr;
    const int before = b.count;
    const bool cut = type != b.primitiveType || texture != b.texture || layout != b.layout ||
                     type == PrimType_LineStrip || type == PrimType_TriangleFan ||
                     int64_t(b.count) + n > int64_t(b.capacityVertices) - 3 || g_GpuState.IsDirty() ||
                     ShaderProgram_ChangePending();
    int reserve = b.count;
    if (cut) {
        const bool overflowed = int64_t(before) + n > b.capacityVertices;
        Batch_Flush();
        b.primitiveType = type;
        b.texture = texture;
        b.layout = layout;
        b.stride = stride;
        b.capacityVertices = b.capacityBytes / stride;
        reserve = overflowed ? before : 0;
        if (reserve + n > kBatchMaxVertices)
            reserve = 0;
    }
    if (type == PrimType_TriangleStrip) {
        CompleteJoin();
        if (b.count > 0) {
            const int joining = b.count % 2 == 0 ? 2 : 3;
            b.joinIndex = b.count;
            b.count += joining;
            reserve += joining;
        }
    }
    const int64_t need = (int64_t(reserve) + n) * stride;
    if (need > b.capacityBytes) {
        b.capacityBytes = NextPowerOfTwo(need);
        MEM_GROW(b.memory, size_t(b.capacityBytes));
        b.capacityVertices = b.capacityBytes / stride;
    }
    void* at = b.memory + size_t(b.count) * stride;
    b.count += n;
    return at;
}

void Batch_Unreserve(int n)
{
    DrawBatch& b = g_DrawBatch;
    b.count = n >= b.count ? 0 : b.count - n;
}

namespace {

// Whether every vertex of a 24-byte draw is opaque white.
bool AllWhite(int layout, const uint8_t* bytes, int count)
{
    if (!bytes || layout != 24)
        return false;
    for (int i = 0; i < count; ++i) {
        uint32_t colour;
        std::memcpy(&colour, bytes + size_t(i) * 24 + 12, sizeof colour);
        if (colour != 0xFFFFFFFFu)
            return false;
    }
    return true;
}

// Whether blending the draw would give back the source pixels unchanged: an opaque texture under
// opaque vertices, drawn by a default program (which keeps the texel's alpha), with factors that
// take all of the source and none of the destination at alpha one. The software rasteriser then
// does not read back every covered pixel.
bool BlendKeepsSource(const GLTexture* texture, int layout, const uint8_t* bytes, int count)
{
    if (!g_GLBlendEnabled || !texture || !(texture->flags & GLTexFlag_Opaque) || !bytes || layout != 24 ||
        ShaderProgram_Current() >= 0)
        return false;
    const auto allSource = [](GLenum f) { return f == GL_SRC_ALPHA || f == GL_ONE; };
    const auto noDestination = [](GLenum f) { return f == GL_ONE_MINUS_SRC_ALPHA || f == GL_ZERO; };
    if (!allSource(g_GLBlendSrc) || !noDestination(g_GLBlendDst) || !allSource(g_GLBlendSrcAlpha) ||
        !noDestination(g_GLBlendDstAlpha))
        return false;
    for (int i = 0; i < count; ++i)
        if (bytes[size_t(i) * 24 + 15] != 0xFF)
            return false;
    return true;
}

} // namespace

void Batch_Flush()
{
    ProfileScope profile(PROFILE_GraphicsFlush);
    DrawBatch& b = g_DrawBatch;
    if (b.primitiveType != -1) {
        CompleteJoin();
        GLTexture_SetOnStage(Shader_BaseTextureStage(), b.texture);
        if (b.count > 0)
            Batch_Draw(b.primitiveType, b.count, b.memory, b.layout, b.texture);
        b.primitiveType = -1;
        b.count = 0;
        b.joinIndex = 0;
        ++b.flushCount;
    }
    g_GpuState.ApplyDirty();
    ShaderProgram_ApplyRequested();
}

void Batch_Draw(int type, int count, const void* data, int layout, const GLTexture* texture)
{
    const GLenum primitive = GLPrimitive(type);
    if ((layout & kVertexFormatIdBit) && !VertexFormat_Find(layout))
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const ShaderProgram* program = Batch_BindProgram(layout, AllWhite(layout, bytes, count));
    if (!program)
        return;
    const int* at = program->attributeLocations;
    if (layout & kVertexFormatIdBit) {
        if (const VertexFormat* format = VertexFormat_Find(layout))
            FormatPointers(program, format, bytes);
    } else if (layout == 16) {
        Pointer(at[SA_Position], 3, GL_FLOAT, false, 16, bytes, 0);
        Pointer(at[SA_Colour], 4, GL_UNSIGNED_BYTE, true, 16, bytes, 12);
    } else if (layout == 24) {
        Pointer(at[SA_Position], 3, GL_FLOAT, false, 24, bytes, 0);
        Pointer(at[SA_Colour], 4, GL_UNSIGNED_BYTE, true, 24, bytes, 12);
        Pointer(at[SA_TextureCoord], 2, GL_FLOAT, false, 24, bytes, 16);
    } else {
        Pointer(at[SA_Position], 3, GL_FLOAT, false, 36, bytes, 0);
        Pointer(at[SA_Normal], 3, GL_FLOAT, false, 36, bytes, 12);
        Pointer(at[SA_Colour], 4, GL_UNSIGNED_BYTE, true, 36, bytes, 24);
        Pointer(at[SA_TextureCoord], 2, GL_FLOAT, false, 36, bytes, 28);
    }
    // Stages whose texture was released behind the batch's back are bound again first.
    for (int stage = 0; stage < program->samplerCount && stage < kTextureUnitCount; ++stage) {
        if (!g_UnitRebind[stage])
            continue;
        g_UnitRebind[stage] = false;
        const bool force = g_ForceTextureBind;
        g_ForceTextureBind = true;
        GLTexture_SetOnStage(stage, g_UnitTexture[stage] == g_BlankTexture ? nullptr : g_UnitTexture[stage]);
        g_ForceTextureBind = force;
    }
    if ((g_GLDepthTestEnabled || g_GLStencilTestEnabled) && RenderTarget_DepthDetached())
        RenderTarget_AttachDepth();
    const bool unblended = BlendKeepsSource(texture, layout, bytes, count);
    if (unblended)
        g_GL.Disable(GL_BLEND);
    g_GL.DrawArrays(primitive, 0, count);
    if (unblended)
        g_GL.Enable(GL_BLEND);
    Batch_DisableAttributes();
}

void Batch_DrawFrozen(int type, int count, int layout, GLTexture* texture, FrozenVertexBuffer* frozen)
{
    if (count <= 0 || !frozen || !frozen->buffer)
        return;
    Batch_Flush();
    GLTexture_SetOnStage(Shader_BaseTextureStage(), texture);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, *frozen->buffer);
    Batch_Draw(type, count, nullptr, layout);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void Batch_Reset()
{
    DrawBatch& b = g_DrawBatch;
    b.primitiveType = -1;
    b.count = 0;
    b.joinIndex = 0;
    b.texture = nullptr;
    b.layout = 0;
}

void Batch_Shutdown()
{
}

bool FrozenVertexBuffer::Init(int layoutWord, int count, int usageFlags)
{
    layout = layoutWord;
    stride = VertexLayout_Stride(layoutWord);
    if (stride <= 0) {
        // Drawing it later would read vertices of a size nobody knows.
        DebugOutput("Invalid vertex format: 0x%x\n", unsigned(layoutWord));
        return false;
    }
    vertexCount = count;
    flags = usageFlags;
    if (!g_GLCaps.vertexBuffers)
        return false;
    Release();
    buffer = static_cast<uint32_t*>(MEM_ALLOC(sizeof(uint32_t)));
    GLuint name = 0;
    g_GL.GenBuffers(1, &name);
    *buffer = name;
    return true;
}

void FrozenVertexBuffer::Upload(const void* data, int bytes)
{
    if (!buffer)
        return;
    g_GL.BindBuffer(GL_ARRAY_BUFFER, *buffer);
    g_GL.BufferData(GL_ARRAY_BUFFER, bytes, data, (flags & 2) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

bool FrozenVertexBuffer::IsReady() const
{
    return g_GLCaps.vertexBuffers && buffer;
}

void FrozenVertexBuffer::Release()
{
    if (!buffer)
        return;
    const GLuint name = *buffer;
    g_GL.DeleteBuffers(1, &name);
    MEM_FREE(buffer);
    buffer = nullptr;
}
