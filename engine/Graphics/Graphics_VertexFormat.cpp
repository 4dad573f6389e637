// The vertex format table and the vertex_format_* built-ins.
#include "engine/Graphics/Graphics_VertexFormat.h"

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace {

constexpr int kBucketCount = 128;

VertexFormat* g_Buckets[kBucketCount];
VertexFormat* g_LastFound;
int g_FormatCounter;
VertexFormat* g_Building;
int g_NextBit;

VertexFormat*& Bucket(int id)
{
    return g_Buckets[id & (kBucketCount - 1)];
}

void FreeFormat(VertexFormat* format)
{
    VertexFormat_FreeAttributes(format);
    MEM_FREE(format->elements);
    MEM_FREE(format);
}

// The shared body of the adds: a format under construction and a free element bit, or the
// built-in's own error.
void AddElement(const char* name, int type, int usage)
{
    char message[128];
    if (!g_Building) {
        std::snprintf(message, sizeof message, "%s(): haven't started a new format.", name);
        Error_ShowRuntime(message, false);
        return;
    }
    if (g_NextBit == 0) {
        std::snprintf(message, sizeof message, "%s(): Too many elements", name);
        Error_ShowRuntime(message, false);
        return;
    }
    VertexFormat_AddElement(g_Building, type, usage, g_NextBit);
    // A 32-bit word: the 33rd element finds no bit left.
    g_NextBit = int(uint32_t(g_NextBit) << 1);
}

BUILTIN(F_VertexFormatBegin)
{
    Result_SetReal(result, -1.0);
    if (argc != 0) {
        Error_ShowRuntime("vertex_format_begin(): Illegal argument count", false);
        return;
    }
    if (g_Building) {
        Error_ShowRuntime("vertex_format_begin(): Can't start a new format, still creating another one.", false);
        return;
    }
    g_Building = static_cast<VertexFormat*>(MEM_ALLOC(sizeof(VertexFormat)));
    g_NextBit = 1;
}

BUILTIN(F_VertexFormatEnd)
{
    if (!g_Building) {
        Error_ShowRuntime("vertex_format_end(): Can't end format, you haven't started one yet.", false);
        return;
    }
    VertexFormat* format = g_Building;
    format->id = kVertexFormatIdBit | g_FormatCounter++;
    VertexFormat** link = &Bucket(format->id);
    while (*link)
        link = &(*link)->next;
    *link = format;
    VertexFormat_BuildAttributes(format);
    g_Building = nullptr;
    Result_SetReal(result, format->id);
}

BUILTIN(F_VertexFormatDelete)
{
    Batch_Flush();
    VertexFormat* format = VertexFormat_Find(QVGI32(args, 0));
    if (format)
        VertexFormat_Delete(format);
}

BUILTIN(F_AddPosition) { AddElement("vertex_format_add_position", VFType_Float2, VFUsage_Position); }
BUILTIN(F_AddPosition3D) { AddElement("vertex_format_add_position_3d", VFType_Float3, VFUsage_Position); }
BUILTIN(F_AddColour) { AddElement("vertex_format_add_colour", VFType_Colour, VFUsage_Colour); }
BUILTIN(F_AddNormal) { AddElement("vertex_format_add_normal", VFType_Float3, VFUsage_Normal); }
BUILTIN(F_AddTexcoord) { AddElement("vertex_format_add_textcoord", VFType_Float2, VFUsage_TextureCoord); }

BUILTIN(F_AddCustom)
{
    const int type = QVGI32(args, 0);
    int usage = QVGI32(args, 1);
    if (type < 1 || type > 6) {
        Error_ShowRuntime("vertex_format_add_custom(): illegal types", false);
        return;
    }
    if (usage < 1 || usage > 14) {
        Error_ShowRuntime("vertex_format_add_custom(): illegal usage", false);
        return;
    }
    // Usages 5 and 6 are further texture-coordinate sets.
    if (usage == 5 || usage == 6)
        usage = VFUsage_TextureCoord;
    AddElement("vertex_format_add_custom", type, usage);
}

} // namespace

int VertexFormat_TypeSize(int type)
{
    switch (type) {
    case VFType_Float: return 4;
    case VFType_Float2: return 8;
    case VFType_Float3: return 12;
    case VFType_Float4: return 16;
    case VFType_Colour:
    case VFType_UByte4: return 4;
    default: return 0;
    }
}

void VertexFormat_InitTable()
{
    for (VertexFormat*& head : g_Buckets)
        head = nullptr;
    g_LastFound = nullptr;
    g_Building = nullptr;
    g_FormatCounter = 0;
}

VertexFormat* VertexFormat_Find(int id)
{
    if (g_LastFound && g_LastFound->id == id)
        return g_LastFound;
    for (VertexFormat* f = Bucket(id); f; f = f->next) {
        if (f->id == id) {
            g_LastFound = f;
            return f;
        }
    }
    return nullptr;
}

void VertexFormat_AddElement(VertexFormat* format, int type, int usage, int bit)
{
    int offset = 0;
    for (int i = 0; i < format->elementCount; ++i)
        offset += VertexFormat_TypeSize(format->elements[i].type);
    if (format->elementCount == format->elementCapacity) {
        format->elementCapacity = format->elementCapacity ? format->elementCapacity * 2 : 4;
        MEM_GROW(format->elements, sizeof(VertexFormatElement) * size_t(format->elementCapacity));
    }
    format->elements[format->elementCount++] = VertexFormatElement{offset, type, usage, bit};
    format->bitMask |= bit;
    format->stride = offset + VertexFormat_TypeSize(type);
    format->usageMask |= 1 << usage;
}

int VertexFormat_MatchElement(const VertexFormat* format, int usage, int ordinal)
{
    int seen = 0;
    for (int e = 0; e < format->elementCount; ++e) {
        if (format->elements[e].usage != usage)
            continue;
        if (seen++ == ordinal)
            return e;
    }
    return -1;
}

void VertexFormat_BuildAttributes(VertexFormat* format)
{
    VertexFormat_FreeAttributes(format);
    if (format->elementCount == 0)
        return;
    format->attributes =
        static_cast<VertexAttribDesc*>(MEM_ALLOC(sizeof(VertexAttribDesc) * size_t(format->elementCount)));
    for (int i = 0; i < format->elementCount; ++i) {
        const VertexFormatElement& e = format->elements[i];
        VertexAttribDesc& d = format->attributes[i];
        const bool bytes = e.type == VFType_Colour || e.type == VFType_UByte4;
        d.componentType = bytes ? GL_UNSIGNED_BYTE : GL_FLOAT;
        d.components = bytes ? 4 : (e.type >= 1 && e.type <= 4 ? e.type : 0);
        d.normalised = e.type == VFType_Colour;
        d.ordinal = 0;
        for (int j = 0; j < i; ++j)
            if (format->elements[j].usage == e.usage)
                ++d.ordinal;
    }
}

void VertexFormat_FreeAttributes(VertexFormat* format)
{
    MEM_FREE(format->attributes);
    format->attributes = nullptr;
}

void VertexFormat_Delete(VertexFormat* format)
{
    for (VertexFormat** link = &Bucket(format->id); *link; link = &(*link)->next) {
        if (*link == format) {
            *link = format->next;
            break;
        }
    }
    if (g_LastFound == format)
        g_LastFound = nullptr;
    FreeFormat(format);
}

void VertexFormat_FreeAll()
{
    Batch_Flush();
    for (VertexFormat*& head : g_Buckets) {
        while (head) {
            VertexFormat* next = head->next;
            FreeFormat(head);
            head = next;
        }
    }
    g_LastFound = nullptr;
    if (g_Building) {
        FreeFormat(g_Building);
        g_Building = nullptr;
    }
    g_FormatCounter = 0;
}

void VertexFormat_SwapBytes(const VertexFormat* format, uint8_t* bytes, int count, int offset, int size, bool wrap)
{
    const int stride = format->stride;
    if (stride <= 0 || count <= 0)
        return;
    if (wrap) {
        if (size <= 0)
            return;
        if (count > size / stride)
            count = size / stride;
        offset %= size;
        if (offset < 0)
            offset += size;
    } else if (size >= 0) {
        if (int64_t(offset) + int64_t(count) * stride > size)
            count = offset > size ? 0 : (size - offset) / stride;
    }
    for (int v = 0; v < count; ++v) {
        for (int e = 0; e < format->elementCount; ++e) {
            const VertexFormatElement& element = format->elements[e];
            const int words = element.type >= 1 && element.type <= 4 ? element.type : 1;
            for (int w = 0; w < words; ++w) {
                int64_t at = int64_t(offset) + int64_t(v) * stride + element.offset + w * 4;
                uint8_t* p[4];
                for (int k = 0; k < 4; ++k)
                    p[k] = bytes + (wrap ? (at + k) % size : at + k);
                uint8_t b0 = *p[0], b1 = *p[1];
                *p[0] = *p[3];
                *p[1] = *p[2];
                *p[2] = b1;
                *p[3] = b0;
            }
        }
    }
}

int VertexLayout_Stride(int layout)
{
    if (layout & kVertexFormatIdBit) {
        const VertexFormat* format = VertexFormat_Find(layout);
        return format ? format->stride : 0;
    }
    return layout == 16 || layout == 24 ? layout : 36;
}

void VertexFormat_RegisterFunctions()
{
    Code_Function_Add("vertex_format_begin", F_VertexFormatBegin, 0);
    Code_Function_Add("vertex_format_end", F_VertexFormatEnd, 0);
    Code_Function_Add("vertex_format_delete", F_VertexFormatDelete, 1);
    Code_Function_Add("vertex_format_add_position", F_AddPosition, 0);
    Code_Function_Add("vertex_format_add_position_3d", F_AddPosition3D, 0);
    Code_Function_Add("vertex_format_add_colour", F_AddColour, 0);
    Code_Function_Add("vertex_format_add_color", F_AddColour, 0);
    Code_Function_Add("vertex_format_add_normal", F_AddNormal, 0);
    Code_Function_Add("vertex_format_add_textcoord", F_AddTexcoord, 0);
    Code_Function_Add("vertex_format_add_texcoord", F_AddTexcoord, 0);
    Code_Function_Add("vertex_format_add_custom", F_AddCustom, 2);
}
