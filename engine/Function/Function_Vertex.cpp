// Script vertex buffers and the vertex builder: the table of buffers, checked and unchecked
// element writers, freezing into a GPU copy, submitting through the batch, and buffers made from
// binary buffers.
#include "engine/Function/Function_Vertex.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr uint32_t kDefaultCapacity = 32768;
constexpr uint32_t kMinCapacity = 256;
constexpr int kTableStart = 32;

CVertexBuffer** g_Table = nullptr;
int32_t g_TableCapacity = 0;

void ReportFatal(const char* message)
{
    Error_ShowRuntime(message, true);
}

int32_t AddBuffer(uint32_t capacity)
{
    int32_t slot = 0;
    while (slot < g_TableCapacity && g_Table[slot])
        ++slot;
    if (slot == g_TableCapacity) {
        const int32_t grown = g_TableCapacity ? g_TableCapacity * 2 : kTableStart;
        g_Table = static_cast<CVertexBuffer**>(MEM_REALLOC(g_Table, size_t(grown) * sizeof(CVertexBuffer*)));
        for (int32_t i = g_TableCapacity; i < grown; ++i)
            g_Table[i] = nullptr;
        g_TableCapacity = grown;
    }
    auto* buffer = new CVertexBuffer();
    buffer->capacity = capacity;
    buffer->data = static_cast<uint8_t*>(MEM_ALLOC(capacity));
    g_Table[slot] = buffer;
    return slot;
}

void FreeGpuCopy(CVertexBuffer* buffer)
{
    if (!buffer->gpu)
        return;
    buffer->gpu->Release();
    delete buffer->gpu;
    buffer->gpu = nullptr;
}

// Room for one more whole vertex of that stride.
void EnsureVertexRoom(CVertexBuffer* buffer, uint32_t stride)
{
    if (buffer->capacity >= buffer->writeOffset + stride)
        return;
    buffer->capacity += buffer->capacity / 2 + stride;
    buffer->data = static_cast<uint8_t*>(MEM_REALLOC(buffer->data, buffer->capacity));
}

// The GPU copy of the finished contents. The memory copy is kept: it remakes the GPU copy after
// the graphics context is reset.
void Freeze(CVertexBuffer* buffer)
{
    FreeGpuCopy(buffer);
    auto* gpu = new FrozenVertexBuffer();
    if (!gpu->Init(buffer->lastFormat, buffer->vertexCount, 0)) {
        gpu->Release();
        delete gpu;
        return;
    }
    gpu->Upload(buffer->data, int(buffer->writeOffset));
    buffer->gpu = gpu;
    buffer->frozen = true;
}

// ---- table built-ins

BUILTIN(F_VertexCreateBuffer)
{
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        ReportFatal("vertex_create_buffer: Illegal argument count");
        return;
    }
    Result_SetReal(result, double(AddBuffer(kDefaultCapacity)));
}

BUILTIN(F_VertexCreateBufferExt)
{
    const uint32_t size = QVGU32(args, 0);
    Result_SetReal(result, double(AddBuffer(size > kMinCapacity ? size : kMinCapacity)));
}

BUILTIN(F_VertexDeleteBuffer)
{
    Result_SetReal(result, -1.0);
    if (argc != 1) {
        ReportFatal("vertex_delete_buffer: Illegal argument count");
        return;
    }
    const uint32_t index = QVGU32(args, 0);
    CVertexBuffer* buffer = index < uint32_t(g_TableCapacity) ? g_Table[index] : nullptr;
    if (!buffer) {
        ReportFatal("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    FreeGpuCopy(buffer);
    MEM_FREE(buffer->data);
    delete buffer;
    g_Table[index] = nullptr;
}

BUILTIN(F_VertexBegin)
{
    Vertex_Begin(QVGI32(args, 0), QVGI32(args, 1));
}

BUILTIN(F_VertexEnd)
{
    Vertex_End(QVGI32(args, 0));
}

// ---- checked writers

// The element a checked writer fills: the first of that usage (0: any) and type not yet
// written in this vertex. Null after reporting why there is none.
const VertexFormatElement* CheckedElement(const char* name, int32_t argc, int32_t expected, const DynValue* args,
                                          int usage, int type, CVertexBuffer** out)
{
    if (argc != expected) {
        ReportFatal("VERTEX BUILDER: Illegal argument count");
        return nullptr;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (!buffer || buffer->frozen) {
        ReportFatal("VERTEX BUILDER: Illegal vertex buffer specified.");
        return nullptr;
    }
    if (buffer->currentFormat == -1) {
        ReportFatal("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return nullptr;
    }
    const VertexFormat* format = VertexFormat_Find(buffer->currentFormat);
    if (format && buffer->pendingElements == 0)
        EnsureVertexRoom(buffer, uint32_t(format->stride));
    if (!format) {
        ReportFatal("VERTEX BUILDER: vertex format invalid\n\n");
        return nullptr;
    }
    bool matched = false;
    for (int i = 0; i < format->elementCount; ++i) {
        const VertexFormatElement& e = format->elements[i];
        if (e.type != type || (usage != 0 && e.usage != usage))
            continue;
        matched = true;
        if (buffer->pendingElements & uint32_t(e.bit))
            continue;
        if (usage != 0) {
            for (int j = 0; j < i; ++j)
                if (!(buffer->pendingElements & uint32_t(format->elements[j].bit)))
                    DebugOutput("warning - %s - vertex buffer is being filled out of order, should be filled in same "
                                "order as format declaration\n",
                                name);
        }
        buffer->pendingElements |= uint32_t(e.bit);
        *out = buffer;
        return &e;
    }
    ReportFatal(matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                        : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    return nullptr;
}

void StoreChecked(CVertexBuffer* buffer, const VertexFormatElement* e, const void* bytes, size_t n)
{
    std::memcpy(buffer->data + buffer->writeOffset + uint32_t(e->offset), bytes, n);
    const VertexFormat* format = VertexFormat_Find(buffer->currentFormat);
    if (format && buffer->pendingElements == uint32_t(format->bitMask)) {
        buffer->pendingElements = 0;
        buffer->writeOffset += uint32_t(format->stride);
        ++buffer->vertexCount;
    }
}

void WriteChecked(const char* name, int32_t argc, int32_t expected, const DynValue* args, int usage, int type,
                  const void* bytes, size_t n)
{
    CVertexBuffer* buffer = nullptr;
    if (const VertexFormatElement* e = CheckedElement(name, argc, expected, args, usage, type, &buffer))
        StoreChecked(buffer, e, bytes, n);
}

// ---- unchecked writers

void WriteUnchecked(CVertexBuffer* buffer, const void* bytes, uint32_t n)
{
    const uint32_t stride = buffer->format ? uint32_t(buffer->format->stride) : n;
    EnsureVertexRoom(buffer, stride);
    std::memcpy(buffer->data + buffer->writeOffset, bytes, n);
    buffer->writeOffset += n;
    if (++buffer->elementCursor >= buffer->elementsPerVertex) {
        buffer->elementCursor = 0;
        ++buffer->vertexCount;
    }
}

// ---- element encodings

uint32_t ColourWord(uint32_t colour, float alpha)
{
    int a = int(alpha * 255.0f);
    a = std::clamp(a, 0, 255);
    return (uint32_t(a) << 24) | (colour & 0xFFFFFF);
}

uint32_t ArgbWord(uint32_t argb)
{
    return (argb & 0xFF00FF00u) | ((argb & 0xFF) << 16) | ((argb >> 16) & 0xFF);
}

struct Floats {
    float v[4];
};

Floats ArgFloats(const DynValue* args, int n)
{
    Floats f{};
    for (int i = 0; i < n; ++i)
        f.v[i] = QVGF(args, 1 + i);
    return f;
}

uint32_t ArgUByte4(const DynValue* args)
{
    uint8_t b[4];
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(QVGU32(args, 1 + i));
    uint32_t word;
    std::memcpy(&word, b, 4);
    return word;
}

#define CHECKED_FLOATS(fn, label, count, usage, type)                                                    \
    BUILTIN(fn)                                                                                          \
    {                                                                                                    \
        const Floats f = argc == (count) + 1 ? ArgFloats(args, count) : Floats{};                        \
        WriteChecked(label, argc, (count) + 1, args, usage, type, f.v, sizeof(float) * (count));         \
    }

#define UNCHECKED_FLOATS(fn, count)                                                                      \
    BUILTIN(fn)                                                                                          \
    {                                                                                                    \
        const Floats f = ArgFloats(args, count);                                                         \
        if (CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0)))                                   \
            WriteUnchecked(buffer, f.v, sizeof(float) * (count));                                        \
    }

CHECKED_FLOATS(F_VertexPosition, "vertex_position", 2, VFUsage_Position, VFType_Float2)
CHECKED_FLOATS(F_VertexPosition3D, "vertex_position_3d", 3, VFUsage_Position, VFType_Float3)
CHECKED_FLOATS(F_VertexTexcoord, "vertex_texcoord", 2, VFUsage_TextureCoord, VFType_Float2)
CHECKED_FLOATS(F_VertexNormal, "vertex_normal", 3, VFUsage_Normal, VFType_Float3)
CHECKED_FLOATS(F_VertexFloat1, "vertex_float1", 1, 0, VFType_Float)
CHECKED_FLOATS(F_VertexFloat2, "vertex_float2", 2, 0, VFType_Float2)
CHECKED_FLOATS(F_VertexFloat3, "vertex_float3", 3, 0, VFType_Float3)
CHECKED_FLOATS(F_VertexFloat4, "vertex_float4", 4, 0, VFType_Float4)
UNCHECKED_FLOATS(U_VertexPosition, 2)
UNCHECKED_FLOATS(U_VertexPosition3D, 3)
UNCHECKED_FLOATS(U_VertexTexcoord, 2)
UNCHECKED_FLOATS(U_VertexNormal, 3)
UNCHECKED_FLOATS(U_VertexFloat1, 1)
UNCHECKED_FLOATS(U_VertexFloat2, 2)
UNCHECKED_FLOATS(U_VertexFloat3, 3)
UNCHECKED_FLOATS(U_VertexFloat4, 4)

BUILTIN(F_VertexColour)
{
    const uint32_t word = argc == 3 ? ColourWord(QVGU32(args, 1), QVGF(args, 2)) : 0;
    WriteChecked("vertex_colour", argc, 3, args, VFUsage_Colour, VFType_Colour, &word, 4);
}

BUILTIN(U_VertexColour)
{
    const uint32_t word = ColourWord(QVGU32(args, 1), QVGF(args, 2));
    if (CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0)))
        WriteUnchecked(buffer, &word, 4);
}

BUILTIN(F_VertexArgb)
{
    const uint32_t word = argc == 2 ? ArgbWord(QVGU32(args, 1)) : 0;
    WriteChecked("vertex_argb", argc, 2, args, VFUsage_Colour, VFType_Colour, &word, 4);
}

BUILTIN(U_VertexArgb)
{
    const uint32_t word = ArgbWord(QVGU32(args, 1));
    if (CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0)))
        WriteUnchecked(buffer, &word, 4);
}

BUILTIN(F_VertexUByte4)
{
    const uint32_t word = argc == 5 ? ArgUByte4(args) : 0;
    WriteChecked("vertex_ubyte4", argc, 5, args, 0, VFType_UByte4, &word, 4);
}

BUILTIN(U_VertexUByte4)
{
    const uint32_t word = ArgUByte4(args);
    if (CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0)))
        WriteUnchecked(buffer, &word, 4);
}

// ---- freeze and submit

BUILTIN(F_VertexFreeze)
{
    Result_SetReal(result, -1.0);
    if (argc != 1) {
        ReportFatal("vertex_freeze: Illegal argument count");
        return;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (!buffer || buffer->frozen) {
        ReportFatal("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->currentFormat != -1) {
        ReportFatal("vertex_freeze: must end the vertex builder first");
        return;
    }
    Freeze(buffer);
}

BUILTIN(U_VertexFreeze)
{
    Result_SetReal(result, -1.0);
    if (CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0)))
        Freeze(buffer);
}

// A texture-table index in use, -1 for none, else a texture page region (checked against the
// loaded regions, never taken on trust).
GLTexture* SubmitTexture(const DynValue& value)
{
    if (const TexturePageRegion* region = TexturePageRegion_FromValue(value))
        return Texture_GetGL(region->page);
    const intptr_t id = QVGPtrOrInt(&value, 0);
    return id >= 0 && id < INT_MAX && Texture_Exists(int(id)) ? Texture_GetGL(int(id)) : nullptr;
}

void Submit(CVertexBuffer* buffer, int primitive, GLTexture* texture)
{
    if (buffer->frozen) {
        if (!buffer->gpu || !buffer->gpu->IsReady())
            Freeze(buffer);
        if (!buffer->gpu)
            return;
        Batch_Flush();
        Batch_DrawFrozen(primitive, buffer->vertexCount, buffer->lastFormat, texture, buffer->gpu);
        return;
    }
    const VertexFormat* format = VertexFormat_Find(buffer->lastFormat);
    if (!format) {
        ReportFatal("vertex_submit: vertex format invalid");
        return;
    }
    const int stride = format->stride;
    const int count = buffer->vertexCount;
    if (stride <= 0 || count <= 0)
        return;
    if (count < Batch_MaxVertices() && int64_t(count) * stride < Batch_MaxBytes()) {
        if (void* room = Batch_Alloc(primitive, texture, buffer->lastFormat, count))
            std::memcpy(room, buffer->data, size_t(count) * size_t(stride));
        return;
    }
    // Only lists can be cut into whole primitives.
    int unit;
    switch (primitive) {
    case 1: unit = 1; break;
    case 2: unit = 2; break;
    case 4: unit = 3; break;
    default: return;
    }
    int chunk = std::min(Batch_MaxBytes() / stride, Batch_MaxVertices());
    chunk -= chunk % unit;
    if (chunk <= 0)
        return;
    for (int first = 0; first < count; first += chunk) {
        const int n = std::min(count - first, chunk);
        // Each chunk is a draw of its own: the batch would otherwise append it to the last one.
        if (first > 0)
            Batch_Flush();
        void* room = Batch_Alloc(primitive, texture, buffer->lastFormat, n);
        if (!room)
            return;
        std::memcpy(room, buffer->data + size_t(first) * size_t(stride), size_t(n) * size_t(stride));
    }
}

BUILTIN(F_VertexSubmit)
{
    Result_SetReal(result, -1.0);
    if (argc != 3) {
        ReportFatal("vertex_submit: Illegal argument count");
        return;
    }
    CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (!buffer) {
        ReportFatal("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->lastFormat == -1) {
        ReportFatal("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    const int primitive = QVGI32(args, 1);
    if (primitive < 1 || primitive > (buffer->frozen ? 5 : 6)) {
        ReportFatal("vertex_submit: Primitive type error.");
        return;
    }
    Submit(buffer, primitive, SubmitTexture(args[2]));
}

BUILTIN(U_VertexSubmit)
{
    Result_SetReal(result, -1.0);
    CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (buffer)
        Submit(buffer, QVGI32(args, 1), SubmitTexture(args[2]));
}

BUILTIN(F_VertexGetNumber)
{
    Result_SetReal(result, 0.0);
    if (argc != 1) {
        ReportFatal("vertex_get_number: Illegal argument count");
        return;
    }
    const CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (!buffer) {
        ReportFatal("vertex_get_number: specified vertex buffer doesn't exists");
        return;
    }
    Result_SetReal(result, double(buffer->vertexCount));
}

BUILTIN(F_VertexGetBufferSize)
{
    const CVertexBuffer* buffer = VertexBuffer_Get(QVGI32(args, 0));
    if (!buffer) {
        Result_SetReal(result, -1.0);
        Error_Fatal("Vertex Buffer index is out of range");
        return;
    }
    Result_SetReal(result, double(buffer->capacity));
}

// A finished buffer holding `bytes` copied in by `fill`, or -1.
template <typename Fill>
int32_t MakeFinished(uint32_t capacity, uint32_t bytes, int32_t count, int32_t format, Fill fill)
{
    const int32_t index = AddBuffer(std::max(capacity, kMinCapacity));
    CVertexBuffer* buffer = g_Table[index];
    if (!fill(buffer->data, bytes)) {
        MEM_FREE(buffer->data);
        delete buffer;
        g_Table[index] = nullptr;
        return -1;
    }
    buffer->writeOffset = bytes;
    buffer->vertexCount = count;
    buffer->lastFormat = format;
    return index;
}

BUILTIN(F_VertexCreateBufferFromBuffer)
{
    Result_SetReal(result, -1.0);
    if (argc != 2) {
        ReportFatal("vertex_create_buffer_from_buffer: Illegal argument count");
        return;
    }
    IBuffer* source = Buffer_Get(QVGI32(args, 0));
    if (!source) {
        ReportFatal("vertex_create_buffer_from_buffer: specified buffer doesn't exists");
        return;
    }
    const VertexFormat* format = VertexFormat_Find(QVGI32(args, 1));
    if (!format) {
        ReportFatal("vertex_create_buffer_from_buffer: specified vertex format doesn't exist");
        return;
    }
    const uint32_t used = uint32_t(std::max(source->usedSize, 0));
    const int32_t count = format->stride > 0 ? int32_t(used / uint32_t(format->stride)) : 0;
    const int32_t index = MakeFinished(used, used, count, format->id, [&](uint8_t* data, uint32_t n) {
        if (n)
            std::memcpy(data, source->data, n);
        return true;
    });
    if (index < 0)
        ReportFatal("vertex_create_buffer_from_buffer: could not create vertex buffer");
    else
        Result_SetReal(result, double(index));
}

// The count is checked: a negative one, or one whose bytes overflow, makes no buffer.
BUILTIN(F_VertexCreateBufferFromBufferExt)
{
    Result_SetReal(result, -1.0);
    if (argc != 4) {
        ReportFatal("vertex_create_buffer_from_buffer_ext: Illegal argument count");
        return;
    }
    IBuffer* source = Buffer_Get(QVGI32(args, 0));
    if (!source) {
        ReportFatal("vertex_create_buffer_from_buffer_ext: specified buffer doesn't exists");
        return;
    }
    const VertexFormat* format = VertexFormat_Find(QVGI32(args, 1));
    if (!format) {
        ReportFatal("vertex_create_buffer_from_buffer_ext: specified vertex format doesn't exist");
        return;
    }
    const int32_t offset = QVGI32(args, 2);
    const int32_t count = QVGI32(args, 3);
    const int64_t bytes = int64_t(format->stride) * int64_t(count);
    int32_t index = -1;
    if (count >= 0 && bytes <= INT32_MAX) {
        const bool wraps = source->kind == buffer_wrap && source->size > 0;
        index = MakeFinished(uint32_t(bytes), uint32_t(bytes), count, format->id, [&](uint8_t* data, uint32_t n) {
            return n == 0 || IBuffer::CopyBytes(data, int32_t(n), source->data, source->size, offset, int32_t(n), 0,
                                                false, wraps) >= 0;
        });
    }
    if (index < 0)
        ReportFatal("vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    else
        Result_SetReal(result, double(index));
}

struct WriterPair {
    const char* name;
    BuiltinFunction checked;
    BuiltinFunction unchecked;
    int32_t argCount;
};

const WriterPair kWriters[] = {
    {"vertex_position", F_VertexPosition, U_VertexPosition, 3},
    {"vertex_position_3d", F_VertexPosition3D, U_VertexPosition3D, 4},
    {"vertex_colour", F_VertexColour, U_VertexColour, 3},
    {"vertex_color", F_VertexColour, U_VertexColour, 3},
    {"vertex_argb", F_VertexArgb, U_VertexArgb, 2},
    {"vertex_texcoord", F_VertexTexcoord, U_VertexTexcoord, 3},
    {"vertex_normal", F_VertexNormal, U_VertexNormal, 4},
    {"vertex_float1", F_VertexFloat1, U_VertexFloat1, 2},
    {"vertex_float2", F_VertexFloat2, U_VertexFloat2, 3},
    {"vertex_float3", F_VertexFloat3, U_VertexFloat3, 4},
    {"vertex_float4", F_VertexFloat4, U_VertexFloat4, 5},
    {"vertex_ubyte4", F_VertexUByte4, U_VertexUByte4, 5},
    {"vertex_submit", F_VertexSubmit, U_VertexSubmit, 3},
    {"vertex_freeze", F_VertexFreeze, U_VertexFreeze, 1},
};

const WriterPair& Writer(const char* name)
{
    for (const WriterPair& w : kWriters)
        if (std::strcmp(w.name, name) == 0)
            return w;
    return kWriters[0];
}

} // namespace

CVertexBuffer* VertexBuffer_Get(int32_t index)
{
    return index >= 0 && index < g_TableCapacity ? g_Table[index] : nullptr;
}

void VertexBuffer_ReleaseAllGL()
{
    for (int32_t i = 0; i < g_TableCapacity; ++i)
        if (g_Table[i] && g_Table[i]->gpu)
            g_Table[i]->gpu->Release();
}

void VertexBuffer_FreeAll()
{
    for (int32_t i = 0; i < g_TableCapacity; ++i) {
        if (CVertexBuffer* buffer = g_Table[i]) {
            FreeGpuCopy(buffer);
            MEM_FREE(buffer->data);
            delete buffer;
        }
    }
    MEM_FREE(g_Table);
    g_Table = nullptr;
    g_TableCapacity = 0;
}

void Vertex_Begin(int32_t index, int32_t formatId)
{
    CVertexBuffer* buffer = VertexBuffer_Get(index);
    if (!buffer || buffer->frozen) {
        Error_Fatal("Illegal vertex buffer specified");
        return;
    }
    VertexFormat* format = VertexFormat_Find(formatId);
    if (!format) {
        Error_Fatal("Illegal vertex format specified");
        return;
    }
    buffer->currentFormat = format->id;
    buffer->format = format;
    buffer->elementsPerVertex = format->elementCount;
    buffer->writeOffset = 0;
    buffer->elementCursor = 0;
    buffer->pendingElements = 0;
    buffer->vertexCount = 0;
}

void Vertex_End(int32_t index)
{
    CVertexBuffer* buffer = VertexBuffer_Get(index);
    if (!buffer || buffer->frozen) {
        Error_Fatal("Illegal vertex buffer specified.");
        return;
    }
    if (buffer->pendingElements != 0) {
        Error_Fatal("Must finish writing vertex before end.");
        return;
    }
    buffer->lastFormat = buffer->currentFormat;
    buffer->currentFormat = -1;
    buffer->format = nullptr;
}

void Vertex_Position3D(int32_t index, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    if (CVertexBuffer* buffer = VertexBuffer_Get(index))
        WriteUnchecked(buffer, v, sizeof v);
}

void Vertex_Colour(int32_t index, uint32_t colour, float alpha)
{
    const uint32_t word = ColourWord(colour, alpha);
    if (CVertexBuffer* buffer = VertexBuffer_Get(index))
        WriteUnchecked(buffer, &word, 4);
}

void Vertex_TexCoord(int32_t index, float u, float v)
{
    const float uv[2] = {u, v};
    if (CVertexBuffer* buffer = VertexBuffer_Get(index))
        WriteUnchecked(buffer, uv, sizeof uv);
}

void Vertex_Normal(int32_t index, float nx, float ny, float nz)
{
    const float n[3] = {nx, ny, nz};
    if (CVertexBuffer* buffer = VertexBuffer_Get(index))
        WriteUnchecked(buffer, n, sizeof n);
}

void Vertex_SelectWriters(bool checked)
{
    for (const WriterPair& w : kWriters)
        Code_Function_Replace(w.name, checked ? w.checked : w.unchecked);
}

void Vertex_RegisterFunctions()
{
    Code_Function_Add("vertex_create_buffer", F_VertexCreateBuffer, 0);
    Code_Function_Add("vertex_create_buffer_ext", F_VertexCreateBufferExt, 1);
    Code_Function_Add("vertex_delete_buffer", F_VertexDeleteBuffer, 1);
    Code_Function_Add("vertex_begin", F_VertexBegin, 2);
    Code_Function_Add("vertex_end", F_VertexEnd, 1);
    for (const char* name : {"vertex_position", "vertex_position_3d", "vertex_colour", "vertex_color", "vertex_argb",
                             "vertex_texcoord", "vertex_normal", "vertex_float1", "vertex_float2", "vertex_float3",
                             "vertex_float4", "vertex_ubyte4", "vertex_submit", "vertex_freeze"}) {
        const WriterPair& w = Writer(name);
        Code_Function_Add(w.name, w.checked, w.argCount);
    }
    Code_Function_Add("vertex_get_number", F_VertexGetNumber, 1);
    Code_Function_Add("vertex_get_buffer_size", F_VertexGetBufferSize, 1);
    Code_Function_Add("vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2);
    Code_Function_Add("vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4);
}
