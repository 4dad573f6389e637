// General bitmaps held as BMP-like blocks (TBitmap), and decoded images wrapped for resources (CDibImage).
#pragma once

#include <cstddef>
#include <cstdint>

class CStream;

// The block starts like a BMP file without its two-byte signature: a 52-byte header, then rows.
constexpr int kBitmapHeaderSize = 52;

// Formats: 1 = 1 bit, 2 = 4 bits, 3 = 8 bits, 4 = 15 bits, 5 = 16 bits, 6 = 24 bits (bytes R, G, B),
// 7 = 32 bits (bytes R, G, B, A). Rows are not padded.
class TBitmap {
public:
    static TBitmap* Create();
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    virtual ~TBitmap();

    // Reads a BMP image from the stream's remaining bytes. False, with the bitmap left empty, when
    // they hold no BMP or a damaged one.
    virtual bool LoadFromStream(CStream* stream);
    virtual void SetWidth(int width);
    virtual int GetWidth() const;
    virtual void SetHeight(int height);
    virtual int GetHeight() const;
    virtual void SetFormat(int format);
    virtual int GetFormat() const;
    // Pointer to the given row (the block is made on first use) and the pitch; null when the row
    // is outside the bitmap or the rows would not fit the block.
    virtual uint8_t* Lock(int row, int* pitch);
    virtual void Unlock();
    virtual void CopyFrom(const TBitmap* other);
    virtual void Free();
    virtual int GetReserved() const;
    // Takes ownership of a block (engine memory) with a 52-byte header of 32-bit pixels. A block
    // whose header does not fit its size is freed and the bitmap left empty.
    virtual void Attach(uint8_t* block, size_t size);

    const uint8_t* GetBlock() const { return m_Block; }
    size_t GetBlockSize() const { return m_BlockSize; }
    int GetPitch() const { return m_Pitch; }
    int32_t GetChangeCount() const { return m_ChangeCount; }

private:
    void UpdatePitch();
    // A BMP file's bytes after its "BM" signature.
    bool LoadBmp(const uint8_t* header, size_t blockSize);

    uint8_t* m_Block = nullptr;
    int m_Reserved = 0;
    uint8_t* m_Pixels = nullptr;
    size_t m_BlockSize = 0;
    int m_Format = 7;
    int m_Width = 0;
    int m_Height = 0;
    int m_Pitch = 0;
    int32_t m_ChangeCount = -1;
};

// Bytes per row of a format (see TBitmap), unpadded.
int TBitmap_Pitch(int format, int width);

// A decoded image: one block of 32-bit pixels behind the 52-byte header, handed out as a TBitmap.
class CDibImage {
public:
    // A new image holding a copy of width x height 32-bit pixels; null for a size out of range.
    static CDibImage* Create(const uint8_t* pixels, int width, int height);
    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;
    virtual ~CDibImage();

    virtual int Reserved() const;
    virtual int GetFrameCount() const;
    // A new 32-bit TBitmap holding a copy of frame n (the caller deletes it); null when there is
    // no frame n.
    virtual TBitmap* GetFrame(int n) const;

private:
    CDibImage() = default;

    uint8_t* m_Block = nullptr;
    size_t m_BlockSize = 0;
    int m_FrameCount = 1;
    int m_Second = 1;
};
