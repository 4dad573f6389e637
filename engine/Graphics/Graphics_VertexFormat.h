// Vertex formats: the three built-in layouts named by their stride, and the formats scripts build
// with the vertex_format_* built-ins, named by an id with bit 24 set.
#pragma once

#include <cstdint>

// The built-in layouts. The colour is the engine's colour word: on this little-endian target its
// bytes in memory are red, green, blue, alpha, which GL reads as four normalised bytes.
struct Vertex16 {
    float x, y, z;
    uint32_t colour;
};
struct Vertex24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct Vertex36 {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex16) == 16 && sizeof(Vertex24) == 24 && sizeof(Vertex36) == 36,
              "built-in vertex layouts are packed");

constexpr int kVertexFormatIdBit = 0x1000000;

// Element types (1..6) and usages (1..4; up to 14 are stored unchanged).
enum { VFType_Float = 1, VFType_Float2, VFType_Float3, VFType_Float4, VFType_Colour, VFType_UByte4 };
enum { VFUsage_Position = 1, VFUsage_Colour, VFUsage_Normal, VFUsage_TextureCoord };

struct VertexFormatElement {
    int offset;
    int type;
    int usage;
    int bit;
};

struct VertexAttribDesc {
    uint32_t componentType;   // GL_FLOAT or GL_UNSIGNED_BYTE
    int components;
    bool normalised;
    int ordinal;              // 0 for the first element of its usage, 1 for the second, ...
};

struct VertexFormat {
    int id;
    int elementCount;
    int elementCapacity;
    VertexFormatElement* elements;
    VertexAttribDesc* attributes;   // one per element once the format is finished
    int bitMask;
    int stride;
    int usageMask;
    VertexFormat* next;             // the bucket's chain
};

// Size in bytes of an element type; 0 outside 1..6.
int VertexFormat_TypeSize(int type);

void VertexFormat_InitTable();
VertexFormat* VertexFormat_Find(int id);
void VertexFormat_AddElement(VertexFormat* format, int type, int usage, int bit);
// The first element of that usage and usage ordinal, or -1.
int VertexFormat_MatchElement(const VertexFormat* format, int usage, int ordinal);
void VertexFormat_BuildAttributes(VertexFormat* format);
void VertexFormat_FreeAttributes(VertexFormat* format);
void VertexFormat_Delete(VertexFormat* format);
// Flushes the batch and frees every format and any format under construction.
void VertexFormat_FreeAll();
// Reverses the bytes of every 4-byte word of the elements of count vertices from offset (buffers of
// another byte order). Without wrap the count is cut at size (negative size: no limit); with wrap
// positions run modulo size.
void VertexFormat_SwapBytes(const VertexFormat* format, uint8_t* bytes, int count, int offset, int size, bool wrap);

// Bytes per vertex of a layout word: 16, 24, the format's stride for a format id, 36 for anything
// else; 0 for an id that names no format.
int VertexLayout_Stride(int layout);

// The vertex_format_* built-ins.
void VertexFormat_RegisterFunctions();
