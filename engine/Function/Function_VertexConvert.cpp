// Binary buffers made from or filled with the vertices of a vertex buffer (registered with the
// buffer built-ins).
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_VertexFormat.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

void Report(const std::string& prefix, const char* message)
{
    Error_ShowRuntime((prefix + message).c_str(), false);
}

// The finished vertices of a buffer: its bytes, the count and the stride of their format (0 when
// the format is gone).
struct VertexSource {
    CVertexBuffer* buffer;
    int32_t stride;
    int64_t bytes;   // vertex count x stride, or what was written when the format is gone
};

// The checks every conversion starts with, in their order; false after the report.
bool CheckSource(const std::string& name, int32_t index, const char* badIndex, const char* verb, VertexSource* out)
{
    CVertexBuffer* buffer = VertexBuffer_Get(index);
    if (!buffer) {
        Report(name, badIndex);
        return false;
    }
    if (buffer->frozen) {
        Report(name, (std::string(": Can't ") + verb + " from frozen vertex buffer.").c_str());
        return false;
    }
    if (buffer->vertexCount == 0 || buffer->lastFormat == -1) {
        Report(name, (std::string(": Can't ") + verb + " from empty vertex buffer.").c_str());
        return false;
    }
    const VertexFormat* format = VertexFormat_Find(buffer->lastFormat);
    out->buffer = buffer;
    out->stride = format ? format->stride : 0;
    out->bytes = format ? int64_t(buffer->vertexCount) * format->stride : int64_t(buffer->writeOffset);
    return true;
}

bool CheckAlignment(const std::string& name, int32_t alignment)
{
    if (alignment >= 1 && alignment <= 1024)
        return true;
    Report(name, ": Illegal alignment size");
    return false;
}

// The range checks of the forms that take a start vertex and a count; the number of vertices to
// copy, or -1 after the report.
int32_t CheckRange(const std::string& name, const VertexSource& source, int32_t start, int32_t count)
{
    if (count <= 0) {
        Report(name, ": Specified number of verts invalid.");
        return -1;
    }
    if (start < 0 || start >= source.buffer->vertexCount) {
        Report(name, ": Specified start vertex out of range.");
        return -1;
    }
    if (source.stride <= 0) {
        Report(name, ": vertex format is invalid.");
        return -1;
    }
    return std::min(count, source.buffer->vertexCount - start);
}

// A new binary buffer holding `bytes` vertex bytes from `offset`; its index, or -1 after the report.
int32_t CreateFrom(const VertexSource& source, int64_t offset, int64_t bytes, int32_t kind, int32_t alignment)
{
    int32_t index = -1;
    if (bytes > 0 && bytes <= INT32_MAX)
        index = Buffer_Create(int32_t(bytes), kind, alignment);
    IBuffer* buffer = index >= 0 ? Buffer_Get(index) : nullptr;
    if (!buffer) {
        Error_ShowRuntime("buffer_create_from_vertex_buffer: Error occurred created buffer", false);
        return -1;
    }
    buffer->CopyBytesIn(source.buffer->data, int32_t(source.bytes), int32_t(offset), int32_t(bytes), 0, false,
                        false, false);
    return index;
}

// The two creating built-ins: a buffer of every vertex, or with `ranged` of the count args[4] of
// vertices from vertex args[3].
void CreateFromVertexBuffer(DynValue* result, const DynValue* args, const std::string& name, bool ranged)
{
    Result_SetReal(result, -1.0);
    VertexSource source;
    if (!CheckSource(name, QVGI32(args, 0), ": Specified vertex buffer doesn't exist.", "create buffer", &source))
        return;
    const int32_t alignment = QVGI32(args, 2);
    if (!CheckAlignment(name, alignment))
        return;
    int64_t offset = 0, bytes = source.bytes;
    if (ranged) {
        const int32_t start = QVGI32(args, 3);
        const int32_t n = CheckRange(name, source, start, QVGI32(args, 4));
        if (n < 0)
            return;
        offset = int64_t(start) * source.stride;
        bytes = int64_t(n) * source.stride;
    }
    const int32_t index = CreateFrom(source, offset, bytes, QVGI32(args, 1), alignment);
    if (index >= 0)
        Result_SetReal(result, double(index));
}

BUILTIN(F_BufferCreateFromVertexBuffer)
{
    CreateFromVertexBuffer(result, args, "buffer_create_from_vertex_buffer", false);
}

BUILTIN(F_BufferCreateFromVertexBufferExt)
{
    CreateFromVertexBuffer(result, args, "buffer_create_from_vertex_buffer_ext", true);
}

BUILTIN(F_BufferCopyFromVertexBuffer)
{
    Result_SetReal(result, -1.0);
    const std::string name = "buffer_copy_from_vertex_buffer";
    VertexSource source;
    if (!CheckSource(name, QVGI32(args, 0), ": Illegal Vertex Buffer Index", "copy", &source))
        return;
    const int32_t start = QVGI32(args, 1);
    const int32_t n = CheckRange(name, source, start, QVGI32(args, 2));
    if (n < 0)
        return;
    IBuffer* destination = Buffer_Get(QVGI32(args, 3));
    if (!destination) {
        Report(name, ": Illegal Destination Buffer Index");
        return;
    }
    destination->CopyBytesIn(source.buffer->data, int32_t(source.bytes), start * source.stride, n * source.stride,
                             QVGI32(args, 4), destination->kind == buffer_grow || destination->size == 0,
                             destination->kind == buffer_wrap, false);
}

} // namespace

void Vertex_RegisterBufferConversions()
{
    Code_Function_Add("buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3);
    Code_Function_Add("buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5);
    Code_Function_Add("buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5);
}
