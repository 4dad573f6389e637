// 3-D models: lists of drawing commands that scripts build, save and load as text, and draw. The
// first draw with a texture records what the commands make; later draws only draw the recording.
#pragma once

#include "engine/Graphics/Graphics_Prim3D.h"

#include <cstdint>
#include <memory>
#include <vector>

class GraphicsRecorder;

enum ModelCommandKind {
    ModelCmd_PrimitiveBegin = 0,
    ModelCmd_PrimitiveEnd,
    ModelCmd_Vertex,
    ModelCmd_VertexColour,
    ModelCmd_VertexTexture,
    ModelCmd_VertexTextureColour,
    ModelCmd_VertexNormal,
    ModelCmd_VertexNormalColour,
    ModelCmd_VertexNormalTexture,
    ModelCmd_VertexNormalTextureColour,
    ModelCmd_Block,
    ModelCmd_Cylinder,
    ModelCmd_Cone,
    ModelCmd_Ellipsoid,
    ModelCmd_Wall,
    ModelCmd_Floor,
};

// One command: its kind and ten values. Colours, closed flags and step counts are integers kept
// in the bits of their slot.
struct ModelCommand {
    int32_t kind;
    float values[10];

    int32_t Int(int i) const;
    void SetInt(int i, int32_t value);
    // Whether slot i (0-based) of this kind holds an integer.
    static bool IsIntegerSlot(int32_t kind, int i);
};
static_assert(sizeof(ModelCommand) == 44, "commands are 44 bytes");

struct Model3D {
    std::vector<ModelCommand> commands;
    std::vector<std::unique_ptr<GraphicsRecorder>> recordings;   // at most one per texture
    Model3D();
    ~Model3D();
};

int Model3D_Create();
void Model3D_Destroy(int index);
void Model3D_Clear(int index);
// The model in slot index, null for an index outside the table or an empty slot.
Model3D* Model3D_Get(int index);
// Every model destroyed and the table emptied.
void Model3D_FreeAll();

// A model text from a file path (read through the file layer) or from a buffer's bytes.
bool Model3D_Load(int index, const char* path);
bool Model3D_LoadBuffer(int index, int buffer);
// Parses model text into the model (cleared first); false when the header is not "100".
bool Model3D_LoadText(int index, const char* text, size_t length);
bool Model3D_Save(int index, const char* path);
bool Model3D_SaveBuffer(int index, int buffer);

void Model3D_Draw(int index, Texture3D texture, float x, float y, float z);

void Model3D_AddCommand(Model3D* model, int32_t kind, const float* values);
void Model3D_PrimitiveBegin(int index, int type);
void Model3D_PrimitiveEnd(int index);
void Model3D_Vertex(int index, float x, float y, float z);
void Model3D_VertexColour(int index, float x, float y, float z, int32_t colour, float alpha);
void Model3D_VertexTexture(int index, float x, float y, float z, float u, float v);
void Model3D_VertexTextureColour(int index, float x, float y, float z, float u, float v, int32_t colour, float alpha);
void Model3D_VertexNormal(int index, float x, float y, float z, float nx, float ny, float nz);
void Model3D_VertexNormalColour(int index, float x, float y, float z, float nx, float ny, float nz, int32_t colour,
                                float alpha);
void Model3D_VertexNormalTexture(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                 float v);
void Model3D_VertexNormalTextureColour(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                                       float v, int32_t colour, float alpha);
void Model3D_Block(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                   float vrepeat);
void Model3D_Cylinder(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                      float vrepeat, bool closed, int32_t steps);
void Model3D_Cone(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                  float vrepeat, bool closed, int32_t steps);
void Model3D_Ellipsoid(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                       float vrepeat, int32_t steps);
void Model3D_Wall(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                  float vrepeat);
void Model3D_Floor(int index, float x1, float y1, float z1, float x2, float y2, float z2, float hrepeat,
                   float vrepeat);
