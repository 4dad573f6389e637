// TBitmap: BMP-like pixel blocks and BMP reading; CDibImage: decoded images as such blocks.
#include "engine/Platform/Platform_TBitmap.h"

#include "engine/Graphics_API/Graphics_API_Image.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Stream.h"

#include <cstring>

namespace {

// Header fields, as offsets into the block (the file's offsets less the two signature bytes).
constexpr size_t kPixelOffsetField = 8;
constexpr size_t kInfoSizeField = 12;
constexpr size_t kWidthField = 16;
constexpr size_t kHeightField = 20;
constexpr size_t kPlanesField = 24;
constexpr size_t kBitsField = 26;

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

void Write32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void Write16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

int FormatOfBits(int bits)
{
    switch (bits) {
    case 1: return 1;
    case 4: return 2;
    case 8: return 3;
    case 15: return 4;
    case 16: return 5;
    case 24: return 6;
    default: return 7;
    }
}

int BitsOfFormat(int format)
{
    static const int kBits[] = {32, 1, 4, 8, 15, 16, 24, 32};
    return format >= 1 && format <= 7 ? kBits[format] : 32;
}

// A header for a block made in memory: rows right after it.
void WriteHeader(uint8_t* block, int width, int height, int format)
{
    Write32(block + kPixelOffsetField, kBitmapHeaderSize);
    Write32(block + kInfoSizeField, 40);
    Write32(block + kWidthField, uint32_t(width));
    Write32(block + kHeightField, uint32_t(height));
    Write16(block + kPlanesField, 1);
    Write16(block + kBitsField, uint16_t(BitsOfFormat(format)));
}

bool BmpRefused(const char* why)
{
    DebugOutput("BMP refused: %s\n", why);
    return false;
}

} // namespace

int TBitmap_Pitch(int format, int width)
{
    switch (format) {
    case 1: return width / 8;
    case 2: return width / 2;
    case 3: return width;
    case 4:
    case 5: return width * 2;
    case 6: return width * 3;
    default: return width * 4;
    }
}

TBitmap* TBitmap::Create()
{
    return new TBitmap();
}

TBitmap::~TBitmap()
{
    if (m_Block)
        MEM_FREE(m_Block);
}

void TBitmap::UpdatePitch()
{
    m_Pitch = TBitmap_Pitch(m_Format, m_Width);
    m_ChangeCount++;
}

void TBitmap::SetWidth(int width)
{
    m_Width = width;
    UpdatePitch();
}

int TBitmap::GetWidth() const
{
    return m_Width;
}

void TBitmap::SetHeight(int height)
{
    m_Height = height;
    UpdatePitch();
}

int TBitmap::GetHeight() const
{
    return m_Height;
}

void TBitmap::SetFormat(int format)
{
    m_Format = format;
    UpdatePitch();
}

int TBitmap::GetFormat() const
{
    return m_Format;
}

uint8_t* TBitmap::Lock(int row, int* pitch)
{
    if (m_Width < 0 || m_Height < 0 || m_Pitch < 0 || row < 0 || (row > 0 && row >= m_Height))
        return nullptr;
    if (!m_Block) {
        if (m_Width > 0 && m_Height > 0 && !Image_SizeAllowed(m_Width, m_Height))
            return nullptr;
        m_BlockSize = size_t(m_Height) * size_t(m_Pitch) + kBitmapHeaderSize;
        m_Block = static_cast<uint8_t*>(MEM_ALLOC(m_BlockSize));
        WriteHeader(m_Block, m_Width, m_Height, m_Format);
        m_Pixels = m_Block + kBitmapHeaderSize;
    }
    // The size or format may have changed since the block was made.
    if (size_t(m_Pixels - m_Block) + size_t(m_Height) * size_t(m_Pitch) > m_BlockSize)
        return nullptr;
    if (pitch)
        *pitch = m_Pitch;
    return m_Pixels + size_t(m_Pitch) * size_t(row);
}

void TBitmap::Unlock()
{
}

void TBitmap::Free()
{
    if (m_Block)
        MEM_FREE(m_Block);
    m_Block = nullptr;
    m_Pixels = nullptr;
    m_BlockSize = 0;
    m_ChangeCount++;
}

void TBitmap::CopyFrom(const TBitmap* other)
{
    if (other == this)
        return;
    if (m_Block)
        MEM_FREE(m_Block);
    m_Block = nullptr;
    m_Pixels = nullptr;
    m_BlockSize = 0;
    m_Width = other->m_Width;
    m_Height = other->m_Height;
    if (other->m_Block) {
        m_Block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(other->m_BlockSize));
        std::memcpy(m_Block, other->m_Block, other->m_BlockSize);
        m_BlockSize = other->m_BlockSize;
        m_Pixels = m_Block + (other->m_Pixels - other->m_Block);
        m_Format = FormatOfBits(Read16(m_Block + kBitsField));
    }
    m_Pitch = TBitmap_Pitch(m_Format, m_Width);
    m_ChangeCount++;
}

int TBitmap::GetReserved() const
{
    return m_Reserved;
}

void TBitmap::Attach(uint8_t* block, size_t size)
{
    if (m_Block)
        MEM_FREE(m_Block);
    m_Block = nullptr;
    m_Pixels = nullptr;
    m_BlockSize = 0;
    m_ChangeCount++;
    if (!block)
        return;
    if (size < kBitmapHeaderSize) {
        MEM_FREE(block);
        return;
    }
    const uint32_t offset = Read32(block + kPixelOffsetField);
    const int width = int32_t(Read32(block + kWidthField));
    const int height = int32_t(Read32(block + kHeightField));
    if (offset > size || width < 0 || height < 0 || width > kImage_MaxSide || height > kImage_MaxSide
        || size_t(width) * size_t(height) * 4 > size - offset) {
        MEM_FREE(block);
        return;
    }
    m_Block = block;
    m_BlockSize = size;
    m_Pixels = block + offset;
    m_Width = width;
    m_Height = height;
    m_Format = 7;
    m_Pitch = width * 4;
}

bool TBitmap::LoadFromStream(CStream* stream)
{
    Free();
    if (!stream || stream->GetPosition() >= stream->GetSize())
        return false;
    uint8_t signature[2] = {0, 0};
    stream->Read(signature, 2);
    if (signature[0] != 'B' || signature[1] != 'M')
        return false;
    const int64_t position = stream->GetPosition();
    const int64_t size = stream->GetSize();
    stream->SetPosition(size);
    return LoadBmp(stream->GetMemory() + position, size_t(size - position));
}

bool TBitmap::LoadBmp(const uint8_t* header, size_t blockSize)
{
    // Everything read from the header is checked against what the stream holds before use.
    if (blockSize < kBitmapHeaderSize)
        return BmpRefused("header incomplete");
    const uint32_t pixelOffset = Read32(header + kPixelOffsetField);
    const uint32_t infoSize = Read32(header + kInfoSizeField);
    const int width = int32_t(Read32(header + kWidthField));
    const int height = int32_t(Read32(header + kHeightField));
    const int bits = Read16(header + kBitsField);
    if (infoSize < 40 || infoSize > blockSize - 12)
        return BmpRefused("info header size out of range");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return BmpRefused("unsupported bits per pixel");
    if (!Image_SizeAllowed(width, height))
        return BmpRefused("size out of range");
    const int format = FormatOfBits(bits);
    const size_t pitch = size_t(TBitmap_Pitch(format, width));
    // File rows are padded to 4 bytes; 15-bit pixels are stored in 16 bits.
    const size_t filePitch = (size_t(width) * (bits == 15 ? 16 : bits) + 31) / 32 * 4;
    const uint64_t paletteStart = 12 + uint64_t(infoSize); // block offset of what follows the info header
    if (pixelOffset < 2 || pixelOffset - 2 < paletteStart)
        return BmpRefused("pixel offset inside the header");
    const uint64_t rowsStart = pixelOffset - 2;
    if (rowsStart > blockSize || uint64_t(filePitch) * uint64_t(height) > blockSize - rowsStart)
        return BmpRefused("pixel rows run past the end of the data");

    uint8_t* block = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(blockSize));
    std::memcpy(block, header, blockSize);
    uint8_t* pixels = block + rowsStart;

    // Drop the row padding in place (each unpadded row is no longer than its file row).
    if (filePitch != pitch)
        for (int y = 0; y < height; y++)
            std::memmove(pixels + size_t(y) * pitch, pixels + size_t(y) * filePitch, pitch);

    // The file stores rows bottom up.
    uint8_t* swap = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(pitch > 0 ? pitch : 1));
    for (int y = 0; y < height / 2; y++) {
        uint8_t* a = pixels + size_t(y) * pitch;
        uint8_t* b = pixels + size_t(height - 1 - y) * pitch;
        std::memcpy(swap, a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, swap, pitch);
    }
    MEM_FREE(swap);

    // BMP pixels and palette entries are blue, green, red; bitmaps hold red, green, blue.
    if (bits == 24 || bits == 32) {
        const size_t step = bits / 8;
        for (size_t i = 0; i + step <= pitch * size_t(height); i += step) {
            const uint8_t blue = pixels[i];
            pixels[i] = pixels[i + 2];
            pixels[i + 2] = blue;
        }
    }

    int finalFormat = format;
    size_t finalPitch = pitch;
    if (bits == 8) {
        // 8-bit images become 32-bit through the palette; indices past its end give opaque black.
        const uint8_t* palette = block + paletteStart;
        uint64_t entries = (rowsStart - paletteStart) / 4;
        if (entries > 256)
            entries = 256;
        const size_t newSize = size_t(width) * size_t(height) * 4 + kBitmapHeaderSize;
        uint8_t* wide = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(newSize));
        std::memcpy(wide, block, kBitmapHeaderSize);
        Write16(wide + kBitsField, 32);
        Write32(wide + kPixelOffsetField, kBitmapHeaderSize);
        uint8_t* out = wide + kBitmapHeaderSize;
        for (size_t i = 0; i < size_t(width) * size_t(height); i++, out += 4) {
            const uint8_t index = pixels[i];
            if (index < entries) {
                out[0] = palette[index * 4 + 2];
                out[1] = palette[index * 4 + 1];
                out[2] = palette[index * 4 + 0];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
            out[3] = 255;
        }
        MEM_FREE(block);
        block = wide;
        pixels = wide + kBitmapHeaderSize;
        m_BlockSize = newSize;
        finalFormat = 7;
        finalPitch = size_t(width) * 4;
    } else {
        m_BlockSize = blockSize;
    }
    m_Block = block;
    m_Pixels = pixels;
    m_Width = width;
    m_Height = height;
    m_Format = finalFormat;
    m_Pitch = int(finalPitch);
    m_ChangeCount++;
    return true;
}

CDibImage* CDibImage::Create(const uint8_t* pixels, int width, int height)
{
    if (!pixels || !Image_SizeAllowed(width, height))
        return nullptr;
    CDibImage* image = new CDibImage();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    image->m_BlockSize = bytes + kBitmapHeaderSize;
    image->m_Block = static_cast<uint8_t*>(MEM_ALLOC(image->m_BlockSize));
    WriteHeader(image->m_Block, width, height, 7);
    std::memcpy(image->m_Block + kBitmapHeaderSize, pixels, bytes);
    return image;
}

CDibImage::~CDibImage()
{
    if (m_Block)
        MEM_FREE(m_Block);
}

int CDibImage::Reserved() const
{
    return 0;
}

int CDibImage::GetFrameCount() const
{
    return m_FrameCount;
}

TBitmap* CDibImage::GetFrame(int n) const
{
    if (n < 0 || n >= m_FrameCount)
        return nullptr;
    uint8_t* copy = static_cast<uint8_t*>(MEM_ALLOC_UNCLEARED(m_BlockSize));
    std::memcpy(copy, m_Block, m_BlockSize);
    TBitmap* bitmap = TBitmap::Create();
    bitmap->Attach(copy, m_BlockSize);
    return bitmap;
}
