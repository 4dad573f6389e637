// The recording of a 3-D model for one texture: the vertices its commands made, kept as plain
// triangle, line and point lists, so later draws only translate and draw them (triangles from GL
// buffers once made).
#pragma once

#include "engine/Graphics/Graphics_Prim3D.h"
#include "engine/Graphics/Graphics_VertexFormat.h"

#include <cstdint>
#include <vector>

// Triangles per GL buffer at most (a multiple of 3).
constexpr int kRecorderBufferVertices = 999999;

class GraphicsRecorder {
public:
    GraphicsRecorder() = default;
    ~GraphicsRecorder();
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // A finished primitive of n vertices: strips and fans become lists.
    void AddPrimitive(int type, int n, const Vertex36* vertices);
    void Draw(float x, float y, float z);
    // Uncoloured vertices (those of the recorded colour) take the colour; the GL buffers go.
    void Recolour(uint32_t colour);
    void ReleaseBuffers();

    struct GLBuffer {
        uint32_t name;
        int count;
    };

    uint32_t recordedColour = 0;   // draw colour (bit 0 clear) of the uncoloured vertices; 0 when none
    Texture3D key;                 // the texture the recording was made for
    GLTexture* texture = nullptr;  // the GL texture the key named then
    std::vector<Vertex36> triangles;
    std::vector<Vertex36> lines;
    std::vector<Vertex36> points;
    std::vector<GLBuffer> buffers; // empty until first drawn with vertex buffers
};

// The recorder a model draw is filling; 3-D primitives go to it instead of the batch.
extern GraphicsRecorder* g_CurrentRecorder;

// The triangles in ceil(n / 999999) static GL buffers.
std::vector<GraphicsRecorder::GLBuffer> GraphicsRecorder_CreateBuffers(const Vertex36* vertices, int n);
