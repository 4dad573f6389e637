// Script vertex buffers: growable blocks of vertices laid out by a vertex format, filled element
// by element between vertex_begin and vertex_end, drawn through the batch or from a GPU copy.
#pragma once

#include "engine/Function/Function_Common.h"

#include <cstdint>

struct FrozenVertexBuffer;
struct VertexFormat;

struct CVertexBuffer {
    uint8_t* data = nullptr;          // the vertex bytes (memory-manager block)
    uint32_t capacity = 0;            // bytes allocated for data
    uint32_t writeOffset = 0;         // where the next vertex starts
    int32_t elementCursor = 0;        // elements of the current vertex (unchecked writers)
    int32_t elementsPerVertex = 0;
    uint32_t pendingElements = 0;     // bits of the current vertex's elements (checked writers)
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t currentFormat = -1;       // while writing
    int32_t lastFormat = -1;          // of the finished contents
    VertexFormat* format = nullptr;   // while writing
    FrozenVertexBuffer* gpu = nullptr;
};

void Vertex_RegisterFunctions();
// buffer_create_from_vertex_buffer(_ext) and buffer_copy_from_vertex_buffer (the buffer registrar's).
void Vertex_RegisterBufferConversions();
// Points the writers, vertex_submit and vertex_freeze at their checked or unchecked forms.
void Vertex_SelectWriters(bool checked);
// The buffer at index, null outside the table or for a free slot.
CVertexBuffer* VertexBuffer_Get(int32_t index);
// Deletes every GPU copy (renderer reset or shut-down); the next submit makes them again.
void VertexBuffer_ReleaseAllGL();
// Frees every vertex buffer and the table.
void VertexBuffer_FreeAll();

// Typed entries for compiled game code: unchecked, but an index naming no buffer is ignored.
void Vertex_Begin(int32_t buffer, int32_t format);
void Vertex_End(int32_t buffer);
void Vertex_Position3D(int32_t buffer, float x, float y, float z);
void Vertex_Colour(int32_t buffer, uint32_t colour, float alpha);
void Vertex_TexCoord(int32_t buffer, float u, float v);
void Vertex_Normal(int32_t buffer, float nx, float ny, float nz);
