// IBuffer: the engine's binary buffer (a block of bytes with a kind, an alignment, a cursor and a
// high-water mark), and CFastBuffer, its byte-only variant.
#pragma once

#include "engine/Code/Code_Value.h"

#include <cstdint>

// What happens at the end of the block.
enum BufferKind : int32_t {
    buffer_fixed = 0,    // writes that do not fit fail
    buffer_grow = 1,     // writes past the end enlarge the block
    buffer_wrap = 2,     // positions past the end continue at the start
    buffer_fast = 3,     // a CFastBuffer: fixed, bytes only
    buffer_vbuffer = 4,  // behaves as buffer_fixed
};

// Data types of typed writes and reads; every multi-byte value is little-endian.
enum BufferDataType : int32_t {
    buffer_u8 = 1,
    buffer_s8 = 2,
    buffer_u16 = 3,
    buffer_s16 = 4,
    buffer_u32 = 5,
    buffer_s32 = 6,
    buffer_f16 = 7,
    buffer_f32 = 8,
    buffer_f64 = 9,
    buffer_bool = 10,
    buffer_string = 11,  // text and a zero byte
    buffer_u64 = 12,
    buffer_text = 13,    // text without the zero byte
};

// Seek bases.
enum BufferSeek : int32_t {
    buffer_seek_start = 0,
    buffer_seek_relative = 1,
    buffer_seek_end = 2,
};

// Half-precision conversions of the f16 type.
uint16_t Buffer_FloatToHalf(float value);
float Buffer_HalfToFloat(uint16_t half);

class IBuffer {
public:
    // An owning, zero-filled buffer. Negative sizes count as 0.
    IBuffer(int32_t size, int32_t kind, int32_t alignment);
    // An empty grow buffer with no block (see InitEmpty).
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // A buffer over an existing block (its address is taken as it is); frees what it owned first.
    void InitOverMemory(void* block, int32_t size, int32_t kind, int32_t alignment, bool owns);
    // Size 0, alignment 1, grow, no block; filled afterwards by a load or a decode.
    void InitEmpty();

    // Typed write at the aligned cursor: 0 done; -1 unknown type or no text; -2 no room;
    // -4 a fast buffer asked for another type than buffer_u8.
    virtual int32_t Write(int32_t type, const DynValue& value);
    // n bytes at the cursor, unaligned (type must be buffer_u8): 0, -2 or -4.
    virtual int32_t WriteRaw(int32_t type, const void* bytes, int32_t n);
    // Typed read at the aligned cursor into out (which must hold a valid value): 0 done;
    // -1 outside the buffer (out real -3) or unknown type (out real 0).
    virtual int32_t Read(int32_t type, DynValue& out);
    // Moves the cursor (buffer_seek_*) and answers it.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // Typed read and write at an offset: no alignment, cursor untouched; refused ones do nothing.
    virtual void Peek(int32_t offset, int32_t type, DynValue& out);
    virtual void Poke(int32_t offset, int32_t type, const DynValue& value);
    // Writes the used range as a whole file in the save area; false when the write failed.
    virtual bool Save(const char* fileName, int32_t offset, int32_t size);
    // Copies a file (save area, else bundle) in at destinationOffset; false for a missing, refused
    // or remote file.
    virtual bool Load(const char* fileName, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
    // The used range as base64 text.
    virtual void Base64Encode(DynValue& out, int32_t offset, int32_t size);
    // Decodes base64 text in at destinationOffset; false when nothing decodes.
    virtual bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
    // Lower-case hexadecimal digests of a range of the whole size (negative size: all of it).
    virtual void MD5(DynValue& out, int32_t offset, int32_t size);
    virtual void SHA1(DynValue& out, int32_t offset, int32_t size);
    // New size; old bytes kept, new ones zero.
    virtual void Resize(int32_t newSize);
    // Copies a range of this buffer into another one; its end offset there, or -1.
    virtual int32_t CopyTo(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset);
    // Repeats the value over a range, aligned or by stride; answers the encoded width.
    virtual int32_t Fill(int32_t offset, int32_t size, int32_t type, const DynValue& value, int32_t stride,
                         bool zeroGaps);
    // The used range as a zlib stream in a new block (MEM_FREE it), or null.
    virtual uint8_t* Compress(int32_t offset, int32_t size, int32_t* outSize);
    // The used bytes inflated from a zlib stream into a new block, or null.
    virtual uint8_t* Decompress(int32_t* outSize);

    // Copies size bytes (negative: all L) from source + sourceOffset into the buffer at
    // destinationOffset; the end offset, or -1.
    int32_t CopyBytesIn(const void* source, int32_t L, int32_t sourceOffset, int32_t size, int32_t destinationOffset,
                        bool allowGrowth, bool destinationWraps, bool sourceWraps);
    // Zero-terminated text (a null text writes the text "\x04"); Write's result.
    int32_t WriteString(const char* text);
    // The text at the cursor as a new memory-manager block, or null.
    char* ReadString();
    // Untyped copies at the cursor, unaligned; the byte counts done.
    int32_t WriteBytes(const void* source, int32_t itemSize, int32_t count);
    int32_t ReadBytes(void* destination, int32_t count, int32_t itemSize);

    // The same copy as CopyBytesIn into a raw block of D bytes, without growth; end offset or -1.
    static int32_t CopyBytes(void* destination, int32_t D, const void* source, int32_t L, int32_t sourceOffset,
                             int32_t size, int32_t destinationOffset, bool destinationWraps, bool sourceWraps);
    // Width of a data type; 0 for the texts and unknown types.
    static int32_t SizeOf(int32_t type);

    uint8_t* raw = nullptr;        // the block as allocated, or the foreign block
    uint32_t allocSize = 0;        // size + alignment
    uint8_t* data = nullptr;       // first byte: raw rounded up to the alignment
    int32_t size = 0;
    int32_t alignment = 1;         // power of two, 1 to 512
    int32_t kind = buffer_grow;    // BufferKind
    int32_t cursor = 0;
    int32_t usedSize = 0;          // one past the highest byte written, never above size
    int32_t wrapPhase = 0;         // alignment offset of data's start in a wrap buffer's stream
    DynValue scratch;              // carries texts through WriteString and ReadString
    bool ownsMemory = true;
    int32_t useCount = 0;          // holders besides the table of buffers

protected:
    bool Wraps() const { return kind == buffer_wrap && size > 0; }
    void RaiseUsed(int64_t position);
    void AlignCursor();
    // Grows a grow buffer (doubling) until it holds `needed` bytes; false when it cannot.
    bool GrowFor(int64_t needed);
    // Stores n bytes from the cursor, wrapping with the phase step at the end.
    void StoreWrapping(const uint8_t* bytes, int64_t n);
    void FreeBlock();
    // The used-range rule: offset clamped into the used bytes, a negative size meaning all of them.
    void UsedRange(int32_t offset, int32_t size, int64_t* from, int64_t* length) const;
};

class CFastBuffer : public IBuffer {
public:
    CFastBuffer(int32_t size, int32_t alignment) : IBuffer(size, buffer_fast, alignment) {}

    int32_t Write(int32_t type, const DynValue& value) override;
    int32_t Read(int32_t type, DynValue& out) override;
    void Peek(int32_t offset, int32_t type, DynValue& out) override;
    void Poke(int32_t offset, int32_t type, const DynValue& value) override;
};

// Alignment from a requested value: the request modulo 512 rounded up to a power of two.
int32_t Buffer_AlignmentFor(int32_t request);

// Largest output an inflate produces: a stream that claims more is refused.
constexpr int64_t BUFFER_MAX_INFLATED = int64_t(1) << 30;
// Inflates a zlib stream into a new block of at most `limit` bytes; null (with the log line) for
// a bad, truncated or oversized stream.
uint8_t* Buffer_Inflate(const uint8_t* bytes, int64_t n, int64_t limit, int32_t* outSize);
