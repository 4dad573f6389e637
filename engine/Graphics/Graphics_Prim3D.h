// Immediate 3-D primitives of 36-byte vertices and the shapes built from them (block, cylinder,
// cone, ellipsoid, wall, floor). Finished pieces go to the draw batch, or to the recorder of the
// model being recorded.
#pragma once

#include <cstdint>

struct GLTexture;
struct TexturePageRegion;

// The texture of a 3-D draw: a texture page region (texture coordinates run over its rectangle) or
// a texture id; -1 and no region for none.
struct Texture3D {
    int id = -1;
    const TexturePageRegion* region = nullptr;
    bool operator==(const Texture3D&) const = default;
};

// The GL texture the key names now (null for none or a freed id).
GLTexture* Texture3D_GL(const Texture3D& texture);

// Vertices collected before a piece is queued: 1000, and 999 for triangle lists (whole triangles).
constexpr int kPrim3DCapacity = 1000;

void Prim3D_Begin(int type, Texture3D texture);
void Prim3D_Vertex(float x, float y, float z);
void Prim3D_VertexColour(uint32_t colour, float x, float y, float z, float alpha);
void Prim3D_VertexTexture(float x, float y, float z, float u, float v);
void Prim3D_VertexTextureColour(uint32_t colour, float x, float y, float z, float u, float v, float alpha);
void Prim3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void Prim3D_VertexNormalColour(uint32_t colour, float x, float y, float z, float nx, float ny, float nz,
                               float alpha);
void Prim3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Prim3D_VertexNormalTextureColour(uint32_t colour, float x, float y, float z, float nx, float ny, float nz,
                                      float u, float v, float alpha);
// Queues what was collected (nothing for a type outside 1..6).
void Prim3D_End();
// Queues a full collection and keeps the vertices a strip or fan needs to go on.
void Prim3D_FlushPartial();

void Prim3D_DrawBlock(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat);
void Prim3D_DrawCylinder(Texture3D texture, bool closed, int steps, float x1, float y1, float z1, float x2, float y2,
                         float z2, float hrepeat, float vrepeat);
void Prim3D_DrawCone(Texture3D texture, bool closed, int steps, float x1, float y1, float z1, float x2, float y2,
                     float z2, float hrepeat, float vrepeat);
void Prim3D_DrawEllipsoid(Texture3D texture, int steps, float x1, float y1, float z1, float x2, float y2, float z2,
                          float hrepeat, float vrepeat);
void Prim3D_DrawWall(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                     float vrepeat);
void Prim3D_DrawFloor(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat);

// Empties the collection (start-up and tests).
void Prim3D_Reset();
