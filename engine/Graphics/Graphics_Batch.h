// The single draw batch: every draw operation asks it for room for its vertices and writes them in
// place; the batch is drawn with one glDrawArrays when the next vertices need something different.
#pragma once

#include <cstdint>

struct GLTexture;
struct FrozenVertexBuffer;

// Primitive types (the pr_* constants).
enum {
    PrimType_PointList = 1,
    PrimType_LineList = 2,
    PrimType_LineStrip = 3,
    PrimType_TriangleList = 4,
    PrimType_TriangleStrip = 5,
    PrimType_TriangleFan = 6,
};

constexpr int kBatchMaxVertices = 16384;
constexpr int kBatchMaxBytes = 0x90000;

struct DrawBatch {
    int primitiveType = -1;       // -1 while empty
    GLTexture* texture = nullptr; // texture the queued vertices are drawn with
    int layout = 0;               // layout word: 16, 24, 36 or a vertex format id
    int stride = 0;
    uint8_t* memory = nullptr;    // grows to powers of two, never shrinks
    int capacityBytes = 0;
    int capacityVertices = 0;
    int count = 0;
    int joinIndex = 0;            // first joining vertex in front of the last strip, 0 when none
    int flushCount = 0;           // flushes that held a primitive type, for the debug overlay
};

extern DrawBatch g_DrawBatch;

// Room for n vertices of the layout's stride, to be written before the next call into the
// renderer. Null when the layout names no vertex format (nothing is queued).
void* Batch_Alloc(int type, GLTexture* texture, int layout, int n);
// Gives back the last n reserved vertices.
void Batch_Unreserve(int n);
// Draws and empties the batch, then sends pending GPU state and the requested shader program.
// Called before any change the queued vertices must not see (render targets, texture stages,
// matrices, shaders, uniforms).
void Batch_Flush();
// The GL draw of vertex data (client memory, or with data null the bound GL buffer); `texture` is
// the one the draw samples, where known.
void Batch_Draw(int type, int count, const void* data, int layout, const GLTexture* texture = nullptr);
void Batch_DrawFrozen(int type, int count, int layout, GLTexture* texture, FrozenVertexBuffer* frozen);
inline int Batch_MaxVertices() { return kBatchMaxVertices; }
inline int Batch_MaxBytes() { return kBatchMaxBytes; }
inline int Batch_FrozenSupported() { return 1; }
// Empties the batch (start-up); its memory is kept.
void Batch_Reset();
void Batch_Shutdown();

// The GPU copy of a script vertex buffer.
struct FrozenVertexBuffer {
    int layout;
    int stride;
    int vertexCount;
    int flags;          // bit 1: the data will change
    uint32_t* buffer;   // the GL buffer name, held apart; null when none

    bool Init(int layoutWord, int count, int usageFlags);
    void Upload(const void* data, int bytes);
    bool IsReady() const;
    void Release();
};
