// Immediate 3-D primitives: one collection of 36-byte vertices queued in pieces, and the shapes.
#include "engine/Graphics/Graphics_Prim3D.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Graphics_API/Graphics_API_Recorder.h"

#include <cmath>
#include <cstring>

namespace {

struct Collection {
    int type = 0;
    int capacity = 0;
    int count = 0;
    Texture3D texture;
    float pageWidth = 1.0f;   // size of the region's page, for its texture coordinates
    float pageHeight = 1.0f;
    Vertex36 vertices[kPrim3DCapacity];
};

Collection g_Prim;

int CapacityOf(int type)
{
    if (type == PrimType_TriangleList)
        return kPrim3DCapacity - 1;
    return type >= PrimType_PointList && type <= PrimType_TriangleFan ? kPrim3DCapacity : 0;
}

void Queue(int type, int n, const Vertex36* vertices)
{
    if (n <= 0)
        return;
    if (g_CurrentRecorder) {
        g_CurrentRecorder->AddPrimitive(type, n, vertices);
        return;
    }
    if (void* room = Batch_Alloc(type, Texture3D_GL(g_Prim.texture), 36, n))
        std::memcpy(room, vertices, sizeof(Vertex36) * size_t(n));
}

// Own colours carry bit 0 so that recordings can tell them from the draw colour.
uint32_t OwnColour(uint32_t colour, float alpha)
{
    float a = alpha * 255.0f;
    a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
    return (colour & 0xFFFFFFu) | 1u | uint32_t(a) << 24;
}

uint32_t Uncoloured()
{
    return Draw_GetColour() & ~1u;
}

void Add(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float u, float v)
{
    Collection& c = g_Prim;
    if (c.capacity == 0)
        return;
    if (c.count >= c.capacity)
        Prim3D_FlushPartial();
    if (const TexturePageRegion* r = c.texture.region) {
        u = (float(r->x) + float(r->targetWidth) * u) / c.pageWidth;
        v = (float(r->y) + float(r->targetHeight) * v) / c.pageHeight;
    }
    c.vertices[c.count++] = Vertex36{x, y, z, nx, ny, nz, colour, u, v};
}

// Every shape is drawn with texture repeat on and leaves the setting as it found it.
class ShapeFrame {
public:
    ShapeFrame() : m_repeat(Gfx_GetTextureRepeat())
    {
        Batch_Flush();
        Gfx_SetTextureRepeat(1);
    }
    ~ShapeFrame()
    {
        Batch_Flush();
        Gfx_SetTextureRepeat(m_repeat);
    }
    ShapeFrame(const ShapeFrame&) = delete;
    ShapeFrame& operator=(const ShapeFrame&) = delete;

private:
    int m_repeat;
};

// Points around the rim of a round shape, k = 0..steps (the last repeats the first).
struct Rim {
    int steps;
    float cx, cy, rx, ry;
    double Cos(int k) const { return std::cos(2.0 * M_PI * k / steps); }
    double Sin(int k) const { return std::sin(2.0 * M_PI * k / steps); }
    float X(int k) const { return float(cx + Cos(k) * rx); }
    float Y(int k) const { return float(cy + Sin(k) * ry); }
};

Rim MakeRim(int steps, float x1, float y1, float x2, float y2)
{
    steps = steps < 3 ? 3 : (steps > 128 ? 128 : steps);
    return Rim{steps, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, (x2 - x1) / 2.0f, (y2 - y1) / 2.0f};
}

// A flat cap: a fan of the centre and the rim, upwards or (reversed) downwards.
void Cap(const Texture3D& texture, const Rim& rim, float z, bool up, float v)
{
    const float nz = up ? 1.0f : -1.0f;
    Prim3D_Begin(PrimType_TriangleFan, texture);
    Prim3D_VertexNormalTexture(rim.cx, rim.cy, z, 0.0f, 0.0f, nz, 0.0f, v);
    for (int i = 0; i <= rim.steps; ++i) {
        const int k = up ? i : rim.steps - i;
        Prim3D_VertexNormalTexture(rim.X(k), rim.Y(k), z, 0.0f, 0.0f, nz, 0.0f, v);
    }
    Prim3D_End();
}

} // namespace

GLTexture* Texture3D_GL(const Texture3D& texture)
{
    if (texture.region)
        return Texture_GetGL(texture.region->page);
    return texture.id >= 0 && Texture_Exists(texture.id) ? Texture_GetGL(texture.id) : nullptr;
}

void Prim3D_Reset()
{
    g_Prim.type = 0;
    g_Prim.capacity = 0;
    g_Prim.count = 0;
    g_Prim.texture = Texture3D{};
}

void Prim3D_Begin(int type, Texture3D texture)
{
    Collection& c = g_Prim;
    c.count = 0;
    c.type = type;
    c.capacity = CapacityOf(type);
    c.texture = texture;
    c.pageWidth = c.pageHeight = 1.0f;
    if (texture.region) {
        if (const GLTexture* page = Texture_GetGL(texture.region->page)) {
            c.pageWidth = float(page->width);
            c.pageHeight = float(page->height);
        }
    }
}

void Prim3D_Vertex(float x, float y, float z)
{
    Add(x, y, z, 0.0f, 0.0f, 0.0f, Uncoloured(), 0.0f, 0.0f);
}

void Prim3D_VertexColour(uint32_t colour, float x, float y, float z, float alpha)
{
    Add(x, y, z, 0.0f, 0.0f, 0.0f, OwnColour(colour, alpha), 0.0f, 0.0f);
}

void Prim3D_VertexTexture(float x, float y, float z, float u, float v)
{
    Add(x, y, z, 0.0f, 0.0f, 0.0f, Uncoloured(), u, v);
}

void Prim3D_VertexTextureColour(uint32_t colour, float x, float y, float z, float u, float v, float alpha)
{
    Add(x, y, z, 0.0f, 0.0f, 0.0f, OwnColour(colour, alpha), u, v);
}

void Prim3D_VertexNormal(float x, float y, float z, float nx, float ny, float nz)
{
    Add(x, y, z, nx, ny, nz, Uncoloured(), 0.0f, 0.0f);
}

void Prim3D_VertexNormalColour(uint32_t colour, float x, float y, float z, float nx, float ny, float nz,
                               float alpha)
{
    Add(x, y, z, nx, ny, nz, OwnColour(colour, alpha), 0.0f, 0.0f);
}

void Prim3D_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    Add(x, y, z, nx, ny, nz, Uncoloured(), u, v);
}

void Prim3D_VertexNormalTextureColour(uint32_t colour, float x, float y, float z, float nx, float ny, float nz,
                                      float u, float v, float alpha)
{
    Add(x, y, z, nx, ny, nz, OwnColour(colour, alpha), u, v);
}

void Prim3D_End()
{
    Collection& c = g_Prim;
    if (c.capacity > 0)
        Queue(c.type, c.count, c.vertices);
    c.count = 0;
}

void Prim3D_FlushPartial()
{
    Collection& c = g_Prim;
    const int n = c.count;
    if (c.capacity == 0 || n == 0) {
        c.count = 0;
        return;
    }
    Queue(c.type, n, c.vertices);
    Vertex36* v = c.vertices;
    switch (c.type) {
    case PrimType_TriangleFan:
        v[1] = v[n - 1];
        c.count = 2;
        break;
    case PrimType_TriangleStrip:
        if (n < 2) {
            c.count = 0;
        } else if (n % 2 == 0) {
            v[0] = v[n - 2];
            v[1] = v[n - 1];
            c.count = 2;
        } else {
            // The repeated vertex keeps the strip's winding.
            const Vertex36 last = v[n - 1];
            v[0] = v[1] = v[n - 2];
            v[2] = last;
            c.count = 3;
        }
        break;
    case PrimType_LineStrip:
        v[0] = v[n - 1];
        c.count = 1;
        break;
    default: c.count = 0; break;
    }
}

void Prim3D_DrawBlock(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat)
{
    ShapeFrame frame;
    struct Face {
        float nx, ny, nz;
        float corners[4][3];   // A, B, C, D
    };
    const Face faces[6] = {
        {0, 0, -1, {{x1, y1, z1}, {x1, y2, z1}, {x2, y2, z1}, {x2, y1, z1}}},
        {0, 0, 1, {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}}},
        {0, 1, 0, {{x1, y2, z1}, {x1, y2, z2}, {x2, y2, z2}, {x2, y2, z1}}},
        {1, 0, 0, {{x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}, {x2, y1, z1}}},
        {0, -1, 0, {{x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2}, {x1, y1, z1}}},
        {-1, 0, 0, {{x1, y1, z1}, {x1, y1, z2}, {x1, y2, z2}, {x1, y2, z1}}},
    };
    Prim3D_Begin(PrimType_TriangleList, texture);
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const bool top = f == 1;
        const float uv[4][2] = {{0, 0},
                                {top ? hrepeat : 0.0f, top ? 0.0f : vrepeat},
                                {hrepeat, vrepeat},
                                {top ? 0.0f : hrepeat, top ? vrepeat : 0.0f}};
        for (int corner : {0, 1, 2, 2, 3, 0}) {
            const float* p = face.corners[corner];
            Prim3D_VertexNormalTexture(p[0], p[1], p[2], face.nx, face.ny, face.nz, uv[corner][0], uv[corner][1]);
        }
    }
    Prim3D_End();
}

void Prim3D_DrawCylinder(Texture3D texture, bool closed, int steps, float x1, float y1, float z1, float x2, float y2,
                         float z2, float hrepeat, float vrepeat)
{
    ShapeFrame frame;
    const Rim rim = MakeRim(steps, x1, y1, x2, y2);
    if (closed)
        Cap(texture, rim, z2, true, vrepeat);
    Prim3D_Begin(PrimType_TriangleStrip, texture);
    for (int k = 0; k <= rim.steps; ++k) {
        const float nx = float(rim.Cos(k)), ny = float(rim.Sin(k));
        const float u = float(k) * hrepeat / float(rim.steps);
        Prim3D_VertexNormalTexture(rim.X(k), rim.Y(k), z2, nx, ny, 0.0f, u, vrepeat);
        Prim3D_VertexNormalTexture(rim.X(k), rim.Y(k), z1, nx, ny, 0.0f, u, 0.0f);
    }
    Prim3D_End();
    if (closed)
        Cap(texture, rim, z1, false, 0.0f);
}

void Prim3D_DrawCone(Texture3D texture, bool closed, int steps, float x1, float y1, float z1, float x2, float y2,
                     float z2, float hrepeat, float vrepeat)
{
    ShapeFrame frame;
    const Rim rim = MakeRim(steps, x1, y1, x2, y2);
    Prim3D_Begin(PrimType_TriangleStrip, texture);
    for (int k = 0; k <= rim.steps; ++k) {
        const float u = float(k) * hrepeat / float(rim.steps);
        Prim3D_VertexNormalTexture(rim.cx, rim.cy, z2, 0.0f, 0.0f, 1.0f, u, vrepeat);
        Prim3D_VertexNormalTexture(rim.X(k), rim.Y(k), z1, float(rim.Cos(k)), float(rim.Sin(k)), 0.0f, u, 0.0f);
    }
    Prim3D_End();
    if (closed)
        Cap(texture, rim, z1, false, 0.0f);
}

void Prim3D_DrawEllipsoid(Texture3D texture, int steps, float x1, float y1, float z1, float x2, float y2, float z2,
                          float hrepeat, float vrepeat)
{
    ShapeFrame frame;
    const Rim rim = MakeRim(steps, x1, y1, x2, y2);
    const int rings = (rim.steps + 1) / 2;
    const float cz = (z1 + z2) / 2.0f, rz = (z2 - z1) / 2.0f;
    for (int j = 0; j < rings; ++j) {
        const double a = j * M_PI / rings, b = (j + 1) * M_PI / rings;
        Prim3D_Begin(PrimType_TriangleStrip, texture);
        for (int k = 0; k <= rim.steps; ++k) {
            const double ck = rim.Cos(k), sk = rim.Sin(k);
            const float u = float(k) * hrepeat / float(rim.steps);
            for (int ring = 0; ring < 2; ++ring) {
                const double angle = ring == 0 ? a : b;
                const double s = std::sin(angle), c = std::cos(angle);
                const float v = float(j + ring) * vrepeat / float(rings);
                Prim3D_VertexNormalTexture(float(rim.cx + ck * s * rim.rx), float(rim.cy + sk * s * rim.ry),
                                           float(cz + c * rz), float(ck * s), float(sk * s), float(c), u, v);
            }
        }
        Prim3D_End();
    }
}

void Prim3D_DrawWall(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                     float vrepeat)
{
    ShapeFrame frame;
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f)
        return;
    const float nx = (y2 - y1) / length, ny = -(x2 - x1) / length;
    Prim3D_Begin(PrimType_TriangleFan, texture);
    Prim3D_VertexNormalTexture(x1, y1, z1, nx, ny, 0.0f, 0.0f, 0.0f);
    Prim3D_VertexNormalTexture(x2, y2, z1, nx, ny, 0.0f, hrepeat, 0.0f);
    Prim3D_VertexNormalTexture(x2, y2, z2, nx, ny, 0.0f, hrepeat, vrepeat);
    Prim3D_VertexNormalTexture(x1, y1, z2, nx, ny, 0.0f, 0.0f, vrepeat);
    Prim3D_End();
}

void Prim3D_DrawFloor(Texture3D texture, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat)
{
    ShapeFrame frame;
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
    if (length == 0.0f)
        return;
    const float nx = -(z2 - z1) / length, nz = (x2 - x1) / length;
    Prim3D_Begin(PrimType_TriangleFan, texture);
    Prim3D_VertexNormalTexture(x1, y1, z1, nx, 0.0f, nz, 0.0f, 0.0f);
    Prim3D_VertexNormalTexture(x1, y2, z1, nx, 0.0f, nz, 0.0f, vrepeat);
    Prim3D_VertexNormalTexture(x2, y2, z2, nx, 0.0f, nz, hrepeat, vrepeat);
    Prim3D_VertexNormalTexture(x2, y1, z2, nx, 0.0f, nz, hrepeat, 0.0f);
    Prim3D_End();
}
