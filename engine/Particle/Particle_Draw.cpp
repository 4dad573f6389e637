// Drawing a system's particles (frame, angle and size wiggles, blending, sprite, shape region or
// shape texture), the built-in shapes, and the automatic drawing of systems by depth.
#include "engine/Particle/Particle_Main.h"

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_TextureGroup.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Particle/Particle_Internal.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Main.h"
#include "engine/Support/Support_Convert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453294f;
constexpr float kNoDepth = -1e9f;

// Names of the shapes, as their script constants are called (embedded images are found by them).
constexpr const char* kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

const TexturePageRegion* g_ShapeRegions[kParticleShapeCount] = {};
int32_t g_ShapeTextures[kParticleShapeCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

float Triangle(float m)
{
    return m <= 2.0f ? m : 4.0f - m;
}

GLTexture* ShapeTexture(int32_t shape)
{
    if (g_ShapeTextures[shape] < 0 || !Texture_Exists(g_ShapeTextures[shape]))
        g_ShapeTextures[shape] = Texture_CreateFromBlob(kParticleShapeImages[shape], kParticleShapeBytes);
    return Texture_GetGL(g_ShapeTextures[shape]);
}

// Two triangles of the shape texture about the position (each coordinate cut to a whole number).
void DrawShapeQuad(GLTexture* texture, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha)
{
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float w = 32.0f * xscale, h = 32.0f * yscale;
    // Top-left, top-right, bottom-right, bottom-left.
    float dx[4] = {-w, w, w, -w}, dy[4] = {-h, -h, h, h};
    if (std::fabs(angle) >= 0.0001f) {
        const float a = angle * kDegToRad, c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < 4; ++i) {
            const float rx = dx[i] * c + dy[i] * s, ry = -dx[i] * s + dy[i] * c;
            dx[i] = rx;
            dy[i] = ry;
        }
    }
    const uint32_t alphaByte = uint32_t(std::clamp(Real_ToInt32(alpha * 255.0f), 0, 255));
    const uint32_t c = (colour & 0xFFFFFFu) | alphaByte << 24;
    const float z = g_DrawDepth;
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    auto* v = static_cast<Vertex24*>(Batch_Alloc(PrimType_TriangleList, texture, 24, 6));
    if (!v)
        return;
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i] = Vertex24{cx + dx[k], cy + dy[k], z, c, us[k], vs[k]};
    }
}

} // namespace

// ---- shapes

const uint8_t* Particle_ShapeImage(int32_t shape, int32_t* length)
{
    if (shape < 0 || shape >= kParticleShapeCount)
        return nullptr;
    if (length)
        *length = kParticleShapeBytes;
    return kParticleShapeImages[shape];
}

void Particle_LoadShapes()
{
    for (int32_t i = 0; i < kParticleShapeCount; ++i) {
        const EmbeddedImage* image = EmbeddedImages_Find(kShapeNames[i], 1);
        g_ShapeRegions[i] = image ? image->region : nullptr;
    }
}

void Particle_CreateShapeTextures()
{
    for (int32_t i = 0; i < kParticleShapeCount; ++i)
        g_ShapeTextures[i] = Texture_CreateFromBlob(kParticleShapeImages[i], kParticleShapeBytes);
}

void Particle_ForgetShapes()
{
    std::fill(g_ShapeRegions, g_ShapeRegions + kParticleShapeCount, nullptr);
    std::fill(g_ShapeTextures, g_ShapeTextures + kParticleShapeCount, -1);
}

// ---- particles

void Particle_DrawRange(CParticleSystem* s, int32_t first, int32_t last)
{
    const int32_t step = first <= last ? 1 : -1;
    bool additive = false;
    for (int32_t i = first; i != last + step; i += step) {
        const CParticle& p = s->particles[i];
        if (p.life < 1)
            break;
        const CParticleType* t = ParticleType_Get(p.type);
        if (!t)
            continue;
        CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_GetSprite(t->sprite) : nullptr;
        int32_t frame = 0;
        if (sprite) {
            const int32_t n = sprite->frameCount;
            if (n < 1)
                break;
            if (!t->animate)
                frame = p.startFrame;
            else if (t->stretch)
                frame = p.startFrame + int32_t(int64_t(p.age) * n / p.life);
            else
                frame = p.startFrame + p.age;
        } else if (t->shape < 0 || t->shape >= kParticleShapeCount) {
            break;
        }
        const float m = float((p.age + 2 * p.seed) % 16) * 0.25f;
        const float base = t->orientationRelative ? p.orientation + p.direction : p.orientation;
        const float angle = base + t->orientationWiggle * (Triangle(m) - 1.0f);
        const float m2 = float((p.age + p.seed) % 16) * 0.25f;
        const float size = p.size + t->sizeWiggle * (Triangle(m2) - 1.0f);
        if (t->additive && !additive) {
            Gfx_SetBlendMode(1);
            additive = true;
        } else if (!t->additive && additive) {
            Gfx_SetBlendMode(0);
            additive = false;
        }
        const float x = p.x + s->x, y = p.y + s->y;
        const float xscale = t->xscale * size, yscale = t->yscale * size;
        if (sprite) {
            SpriteDraw(sprite, p.colour, float(frame), x, y, xscale, yscale, angle, p.alpha);
        } else if (const TexturePageRegion* region = g_ShapeRegions[t->shape]) {
            TexturePageRegion_DrawExt(const_cast<TexturePageRegion*>(region), p.colour, 32, 32, x, y, xscale, yscale,
                                      angle * kDegToRad, p.alpha);
        } else {
            DrawShapeQuad(ShapeTexture(t->shape), x, y, xscale, yscale, angle, p.colour, p.alpha);
        }
    }
    if (additive)
        Gfx_SetBlendMode(0);
}

void ParticleSystem_Draw(int32_t id)
{
    CParticleSystem* s = ParticleSystem_Get(id);
    if (!s || s->count <= 0)
        return;
    if (s->oldToNew)
        Particle_DrawRange(s, 0, s->count - 1);
    else
        Particle_DrawRange(s, s->count - 1, 0);
}

void ParticleSystem_DrawIfAutomatic(int32_t id)
{
    const CParticleSystem* s = ParticleSystem_Get(id);
    if (s && s->automaticDraw)
        ParticleSystem_Draw(id);
}

float ParticleSystem_MaxAutoDrawDepth()
{
    return ParticleSystem_NextAutoDrawDepth(INFINITY);
}

float ParticleSystem_NextAutoDrawDepth(float depth)
{
    float best = kNoDepth;
    for (int32_t i = 0; i < ParticleSystem_TableSize(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s && s->automaticDraw && s->depth < depth && s->depth > best)
            best = s->depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth)
{
    for (int32_t i = 0; i < ParticleSystem_TableSize(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s && s->automaticDraw && std::fabs(s->depth - depth) < 0.01f)
            ParticleSystem_Draw(i);
    }
}
