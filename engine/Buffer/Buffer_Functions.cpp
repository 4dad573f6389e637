// The buffer_* built-ins and their registration.
#include "engine/Buffer/Buffer_Async.h"
#include "engine/Buffer/Buffer_Table.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Vertex.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Text.h"

#include <cstring>

#define BUFFER_ARGS DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args

namespace {

// The buffer named by argument n, or null after the fatal error.
IBuffer* CheckedBuffer(const DynValue* args, int32_t n)
{
    int32_t index = QVGI32(args, n);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer)
        Error_Fatal("Illegal Buffer Index %d", index);
    return buffer;
}

// The buffer of a value that may be anything, with no error: numbers, booleans and numeric texts
// name a slot.
IBuffer* QuietBuffer(const DynValue& value)
{
    int32_t index;
    switch (value.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
        index = Real_ToInt32(value.real);
        break;
    case KIND_INT32:
    case KIND_INT64:
        index = value.i32;
        break;
    case KIND_STRING:
        if (!value.str || !value.str->text || !String_ParseInt32(value.str->text, &index))
            return nullptr;
        break;
    default:
        return nullptr;
    }
    return Buffer_Get(index);
}

void SetReal(DynValue* result, double value)
{
    result->Destroy();
    *result = DynValue_Real(value);
}

// Puts a buffer a load or a decode filled into the table.
void InsertNew(DynValue* result, IBuffer* buffer)
{
    SetReal(result, Buffer_Insert(buffer));
}

// A block from compress or decompress becomes a new fixed buffer that owns it.
void InsertBlock(DynValue* result, uint8_t* block, int32_t n)
{
    if (block && n > 0)
        SetReal(result, Buffer_CreateOver(block, n, true));
    else
        MEM_FREE(block);
}

} // namespace

void buffer_create(BUFFER_ARGS)
{
    SetReal(result, -1);
    int32_t size = QVGI32(args, 0);
    int32_t kind = QVGI32(args, 1);
    int32_t alignment = QVGI32(args, 2);
    if (size < 0) {
        Error_Fatal("buffer_create: Illegal size %d", size);
        return;
    }
    if (alignment < 1 || alignment > 1024) {
        Error_Fatal("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    SetReal(result, Buffer_Create(size, kind, alignment));
}

void buffer_delete(BUFFER_ARGS)
{
    int32_t index = QVGI32(args, 0);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer)
        return;
    if (buffer->useCount > 0) {
        Error_Fatal("Cannot delete buffer, it's in use by %d others", buffer->useCount);
        return;
    }
    Buffer_Release(index);
}

void buffer_write(BUFFER_ARGS)
{
    SetReal(result, -1);
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        SetReal(result, buffer->Write(QVGI32(args, 1), args[2]));
}

void buffer_read(BUFFER_ARGS)
{
    SetReal(result, 0);
    IBuffer* buffer = CheckedBuffer(args, 0);
    if (!buffer)
        return;
    if (buffer->Read(QVGI32(args, 1), *result) != 0 && result->Kind() == KIND_REAL && result->real == -3.0) {
        SetReal(result, 0);
        Error_Fatal("Attempting to read from outside the buffer, returning 0");
    }
}

void buffer_poke(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Poke(QVGI32(args, 1), QVGI32(args, 2), args[3]);
}

void buffer_peek(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Peek(QVGI32(args, 1), QVGI32(args, 2), *result);
}

void buffer_seek(BUFFER_ARGS)
{
    SetReal(result, -1);
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        SetReal(result, buffer->Seek(QVGI32(args, 1), QVGI32(args, 2)));
}

void buffer_save(BUFFER_ARGS)
{
    SetReal(result, 0);
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Save(QVGS(args, 1), 0, -1);
}

void buffer_save_ext(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Save(QVGS(args, 1), QVGI32(args, 2), QVGI32(args, 3));
}

void buffer_load(BUFFER_ARGS)
{
    SetReal(result, -1);
    const char* name = QVGS(args, 0);
    // Filled before it takes a slot: a failed load never occupies one.
    IBuffer* buffer = new IBuffer();
    buffer->InitEmpty();
    if (!buffer->Load(name, 0, -1, 0)) {
        delete buffer;
        DebugOutput("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
        return;
    }
    InsertNew(result, buffer);
}

void buffer_load_ext(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Load(QVGS(args, 1), 0, -1, QVGI32(args, 2));
}

void buffer_load_partial(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Load(QVGS(args, 1), QVGI32(args, 2), QVGI32(args, 3), QVGI32(args, 4));
}

void buffer_copy(BUFFER_ARGS)
{
    SetReal(result, 0);
    int32_t sourceIndex = QVGI32(args, 0);
    int32_t destinationIndex = QVGI32(args, 3);
    IBuffer* source = Buffer_Get(sourceIndex);
    if (!source) {
        Error_Fatal("Illegal Source Buffer Index %d", sourceIndex);
        return;
    }
    IBuffer* destination = Buffer_Get(destinationIndex);
    if (!destination) {
        Error_Fatal("Illegal Destination Buffer Index %d", destinationIndex);
        return;
    }
    if (source == destination) {
        Error_Fatal("Source and Destination buffers can't be the same");
        return;
    }
    source->CopyTo(QVGI32(args, 1), QVGI32(args, 2), destination, QVGI32(args, 4));
}

void buffer_exists(BUFFER_ARGS)
{
    result->Destroy();
    *result = DynValue_Bool(QuietBuffer(args[0]) != nullptr);
}

void buffer_get_type(BUFFER_ARGS)
{
    IBuffer* buffer = QuietBuffer(args[0]);
    SetReal(result, buffer ? buffer->kind : -1);
}

void buffer_get_alignment(BUFFER_ARGS)
{
    IBuffer* buffer = QuietBuffer(args[0]);
    SetReal(result, buffer ? buffer->alignment : -1);
}

void buffer_fill(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Fill(QVGI32(args, 1), QVGI32(args, 4), QVGI32(args, 2), args[3], -1, true);
}

void buffer_get_size(BUFFER_ARGS)
{
    SetReal(result, -1);
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        SetReal(result, buffer->size);
}

void buffer_tell(BUFFER_ARGS)
{
    SetReal(result, -1);
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        SetReal(result, buffer->cursor);
}

void buffer_resize(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Resize(QVGI32(args, 1));
}

void buffer_md5(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->MD5(*result, QVGI32(args, 1), QVGI32(args, 2));
}

void buffer_sha1(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->SHA1(*result, QVGI32(args, 1), QVGI32(args, 2));
}

void buffer_base64_encode(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Base64Encode(*result, QVGI32(args, 1), QVGI32(args, 2));
}

void buffer_base64_decode(BUFFER_ARGS)
{
    SetReal(result, -1);
    IBuffer* buffer = new IBuffer();
    buffer->InitEmpty();
    if (!buffer->Base64Decode(QVGS(args, 0), 0, -1)) {
        delete buffer;
        return;
    }
    InsertNew(result, buffer);
}

void buffer_base64_decode_ext(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0))
        buffer->Base64Decode(QVGS(args, 1), QVGI32(args, 2), -1);
}

void buffer_sizeof(BUFFER_ARGS)
{
    SetReal(result, IBuffer::SizeOf(QVGI32(args, 0)));
}

// The surface of argument 1, or null after the fatal error.
RenderSurface* CheckedSurface(const DynValue* args)
{
    const int32_t id = QVGI32(args, 1);
    RenderSurface* surface = Surface_Find(id);
    if (!surface)
        Error_Fatal("surface does not exist %d", id);
    return surface;
}

// Rows of 4 x width bytes from the offset, rows apart by the row gap, all inside the buffer.
void buffer_get_surface(BUFFER_ARGS)
{
    IBuffer* buffer = CheckedBuffer(args, 0);
    RenderSurface* surface = buffer ? CheckedSurface(args) : nullptr;
    if (!surface)
        return;
    const int64_t offset = QVGI32(args, 3), gap = QVGI32(args, 4);
    const int64_t w = surface->width, h = surface->height, pitch = 4 * w;
    if (w <= 0 || h <= 0 || offset < 0 || gap < 0 || offset + (h - 1) * (pitch + gap) + pitch > buffer->size)
        return;
    uint8_t* pixels = Gfx_ReadTargetPixels(Texture_GetGL(surface->texture), 0, 0, int(w), int(h));
    if (!pixels)
        return;
    for (int64_t row = 0; row < h; ++row)
        std::memcpy(buffer->data + offset + row * (pitch + gap), pixels + row * pitch, size_t(pitch));
    MEM_FREE(pixels);
}

void buffer_set_surface(BUFFER_ARGS)
{
    IBuffer* buffer = CheckedBuffer(args, 0);
    RenderSurface* surface = buffer ? CheckedSurface(args) : nullptr;
    if (!surface)
        return;
    const int64_t offset = QVGI32(args, 3);
    const int64_t w = surface->width, h = surface->height;
    if (w <= 0 || h <= 0 || offset < 0 || offset + 4 * w * h > buffer->size)
        return;
    Gfx_WriteTexturePixels(buffer->data + offset, Texture_GetGL(surface->texture), 0, 0, int(w), int(h));
}

void buffer_get_address(BUFFER_ARGS)
{
    if (IBuffer* buffer = CheckedBuffer(args, 0)) {
        result->Destroy();
        result->ptr = buffer->data;
        result->flags = 0;
        result->kind = KIND_PTR;
    }
}

void buffer_compress(BUFFER_ARGS)
{
    SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(QVGI32(args, 0));
    if (!buffer) {
        Error_ShowRuntime("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    int32_t n = 0;
    uint8_t* block = buffer->Compress(QVGI32(args, 1), QVGI32(args, 2), &n);
    InsertBlock(result, block, n);
}

void buffer_decompress(BUFFER_ARGS)
{
    SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(QVGI32(args, 0));
    if (!buffer) {
        Error_ShowRuntime("Error in buffer_compress(): Illegal Buffer Index", false);
        return;
    }
    int32_t n = 0;
    uint8_t* block = buffer->Decompress(&n);
    InsertBlock(result, block, n);
}

void Buffer_RegisterFunctions()
{
    Buffer_CreateAllocMutex();
    Code_Function_Add("buffer_create", buffer_create, 3);
    Code_Function_Add("buffer_delete", buffer_delete, 1);
    Code_Function_Add("buffer_write", buffer_write, 3);
    Code_Function_Add("buffer_read", buffer_read, 2);
    Code_Function_Add("buffer_poke", buffer_poke, 4);
    Code_Function_Add("buffer_peek", buffer_peek, 3);
    Code_Function_Add("buffer_seek", buffer_seek, 3);
    Code_Function_Add("buffer_save", buffer_save, 2);
    Code_Function_Add("buffer_save_ext", buffer_save_ext, 4);
    Code_Function_Add("buffer_load", buffer_load, 1);
    Code_Function_Add("buffer_load_ext", buffer_load_ext, 3);
    Code_Function_Add("buffer_load_partial", buffer_load_partial, 5);
    Code_Function_Add("buffer_save_async", buffer_save_async, 4);
    Code_Function_Add("buffer_load_async", buffer_load_async, 4);
    Code_Function_Add("buffer_async_group_begin", buffer_async_group_begin, 1);
    Code_Function_Add("buffer_async_group_end", buffer_async_group_end, 0);
    Code_Function_Add("buffer_async_group_option", buffer_async_group_option, 2);
    Code_Function_Add("buffer_copy", buffer_copy, 5);
    Code_Function_Add("buffer_exists", buffer_exists, 1);
    Code_Function_Add("buffer_get_type", buffer_get_type, 1);
    Code_Function_Add("buffer_get_alignment", buffer_get_alignment, 1);
    Code_Function_Add("buffer_fill", buffer_fill, 5);
    Code_Function_Add("buffer_get_size", buffer_get_size, 1);
    Code_Function_Add("buffer_tell", buffer_tell, 1);
    Code_Function_Add("buffer_resize", buffer_resize, 2);
    Code_Function_Add("buffer_md5", buffer_md5, 3);
    Code_Function_Add("buffer_sha1", buffer_sha1, 3);
    Code_Function_Add("buffer_base64_encode", buffer_base64_encode, 3);
    Code_Function_Add("buffer_base64_decode", buffer_base64_decode, 1);
    Code_Function_Add("buffer_base64_decode_ext", buffer_base64_decode_ext, 3);
    Code_Function_Add("buffer_sizeof", buffer_sizeof, 1);
    Code_Function_Add("buffer_get_address", buffer_get_address, 1);
    Code_Function_Add("buffer_get_surface", buffer_get_surface, 5);
    Code_Function_Add("buffer_set_surface", buffer_set_surface, 5);
    Vertex_RegisterBufferConversions();
    Code_Function_Add("buffer_compress", buffer_compress, 3);
    Code_Function_Add("buffer_decompress", buffer_decompress, 1);
}
