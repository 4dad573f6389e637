// The binary buffer object: construction, typed and untyped reads and writes, seeking, copies,
// fills and digests, and the byte-only fast buffer.
#include "engine/Buffer/Buffer_Binary.h"

#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Convert.h"
#include "engine/Support/Support_Digest.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// ---- values as written: the conversions built-in arguments get

int32_t ValueInt32(const DynValue& value)
{
    return DynValue_ToInt32(value);
}

// Negative reals wrap as signed integers do; others saturate.
uint32_t ValueUInt32(const DynValue& value)
{
    if (value.IsNumber())
        return value.real >= 0.0 ? Real_ToUInt32(value.real) : uint32_t(Real_ToInt32(value.real));
    return uint32_t(DynValue_ToInt64(value));
}

// The text a string type writes: a string's own text, or the text form of a number. Null when
// there is none; `owned` receives a block the caller frees.
const char* ValueText(const DynValue& value, char** owned)
{
    *owned = nullptr;
    switch (value.Kind()) {
    case KIND_STRING:
        return value.str ? value.str->text : nullptr;
    case KIND_REAL:
    case KIND_BOOL:
    case KIND_INT32:
    case KIND_INT64: {
        char* start = nullptr;
        char* end = nullptr;
        int32_t capacity = 0;
        DynValue_ToText(&end, &start, &capacity, value);
        *owned = start;
        return start;
    }
    default:
        return nullptr;
    }
}

// ---- little-endian bytes

inline void PutLE(uint8_t* bytes, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

inline uint64_t GetLE(const uint8_t* bytes, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

// A value encoded for one data type: up to eight bytes of a number, or a text (with its zero
// byte for buffer_string).
struct Encoded {
    uint8_t number[8];
    const uint8_t* bytes = nullptr;
    int64_t length = 0;
    char* owned = nullptr;

    Encoded() = default;
    Encoded(const Encoded&) = delete;
    Encoded& operator=(const Encoded&) = delete;
    ~Encoded() { MEM_FREE(owned); }
};

// False for an unknown type or a text that cannot be had. Fills encode every integer type from
// the signed 32-bit conversion.
bool Encode(int32_t type, const DynValue& value, Encoded& out, bool fillIntegers)
{
    out.bytes = out.number;
    uint64_t bits = 0;
    int width = IBuffer::SizeOf(type);
    switch (type) {
    case buffer_u8:
    case buffer_s8:
    case buffer_s16:
    case buffer_s32:
        bits = uint32_t(ValueInt32(value));
        break;
    case buffer_u16:
    case buffer_u32:
        bits = fillIntegers ? uint32_t(ValueInt32(value)) : ValueUInt32(value);
        break;
    case buffer_f16:
        bits = Buffer_FloatToHalf(float(DynValue_ToReal(value)));
        break;
    case buffer_f32: {
        float f = float(DynValue_ToReal(value));
        uint32_t u;
        memcpy(&u, &f, 4);
        bits = u;
        break;
    }
    case buffer_f64: {
        double d = DynValue_ToReal(value);
        memcpy(&bits, &d, 8);
        break;
    }
    case buffer_bool:
        bits = DynValue_ToBool(value) ? 1 : 0;
        break;
    case buffer_u64:
        bits = uint64_t(DynValue_ToInt64(value));
        break;
    case buffer_string:
    case buffer_text: {
        const char* text = ValueText(value, &out.owned);
        if (!text)
            return false;
        out.bytes = reinterpret_cast<const uint8_t*>(text);
        out.length = int64_t(strlen(text)) + (type == buffer_string ? 1 : 0);
        return true;
    }
    default:
        return false;
    }
    PutLE(out.number, bits, width);
    out.length = width;
    return true;
}

// The value of a numeric type's bytes, as a typed read gives it.
DynValue Decode(int32_t type, const uint8_t* bytes)
{
    switch (type) {
    case buffer_u8:
    case buffer_bool:
        return DynValue_Int32(bytes[0]);
    case buffer_s8:
        return DynValue_Int32(int8_t(bytes[0]));
    case buffer_u16:
        return DynValue_Int32(int32_t(GetLE(bytes, 2)));
    case buffer_s16:
        return DynValue_Int32(int16_t(GetLE(bytes, 2)));
    case buffer_u32:
        return DynValue_Int64(int64_t(GetLE(bytes, 4)));
    case buffer_s32:
        return DynValue_Int32(int32_t(uint32_t(GetLE(bytes, 4))));
    case buffer_f16:
        return DynValue_Real(Buffer_HalfToFloat(uint16_t(GetLE(bytes, 2))));
    case buffer_f32: {
        uint32_t u = uint32_t(GetLE(bytes, 4));
        float f;
        memcpy(&f, &u, 4);
        return DynValue_Real(f);
    }
    case buffer_f64: {
        uint64_t u = GetLE(bytes, 8);
        double d;
        memcpy(&d, &u, 8);
        return DynValue_Real(d);
    }
    case buffer_u64:
        return DynValue_Int64(int64_t(GetLE(bytes, 8)));
    default:
        return DynValue_Real(0.0);
    }
}

inline void SetValue(DynValue& out, const DynValue& value)
{
    out.Destroy();
    out = value;
}

// x modulo m, brought into 0..m-1 (m > 0).
inline int64_t Modulo(int64_t x, int64_t m)
{
    int64_t r = x % m;
    return r < 0 ? r + m : r;
}

inline int32_t ClampToInt32(int64_t x)
{
    return int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

} // namespace

// ---- half precision

uint16_t Buffer_FloatToHalf(float value)
{
    uint32_t v;
    memcpy(&v, &value, 4);
    uint16_t sign = uint16_t((v >> 16) & 0x8000);
    if ((v & 0x7FC00000) == 0x7FC00000)
        return sign | 0x7E00;
    uint32_t e = (v >> 23) & 0xFF;
    uint32_t m = v & 0x7FFFFF;
    if (m & 0x1000)
        m += 0x2000;  // round on the first dropped bit
    if (e < 113) {
        uint32_t shift = 113 - e;
        if (shift >= 24)
            return sign;
        return sign | uint16_t(((m | 0x800000) >> shift) >> 13);
    }
    // 2^16 (biased exponent 143) and above is past the largest half.
    if (e >= 143)
        return sign | 0x7C00;
    if (m & 0x800000)
        return sign | uint16_t((e - 111) << 10);
    return sign | uint16_t(((e - 112) << 10) | (m >> 13));
}

float Buffer_HalfToFloat(uint16_t half)
{
    uint32_t sign = uint32_t(half & 0x8000) << 16;
    int32_t e = (half >> 10) & 0x1F;
    uint32_t m = half & 0x3FF;
    uint32_t bits;
    if (e == 0) {
        if (m == 0) {
            bits = sign;
        } else {
            e = 1;
            while (!(m & 0x400)) {
                m <<= 1;
                --e;
            }
            bits = sign | (uint32_t(e + 112) << 23) | ((m & 0x3FF) << 13);
        }
    } else if (e == 31) {
        bits = sign | 0x7F800000 | (m << 13);
    } else {
        bits = sign | (uint32_t(e + 112) << 23) | (m << 13);
    }
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// ---- construction

int32_t Buffer_AlignmentFor(int32_t request)
{
    int32_t r = request % 512;
    if (r <= 1)
        return 1;
    int32_t alignment = 2;
    while (alignment < r)
        alignment *= 2;
    return alignment;
}

IBuffer::IBuffer(int32_t size_, int32_t kind_, int32_t alignment_)
{
    scratch = DynValue_Real(0.0);
    kind = kind_;
    alignment = Buffer_AlignmentFor(alignment_);
    size = 0;
    Resize(std::max(size_, 0));
}

IBuffer::IBuffer()
{
    scratch = DynValue_Real(0.0);
}

IBuffer::~IBuffer()
{
    FreeBlock();
    scratch.Destroy();
}

void IBuffer::FreeBlock()
{
    if (ownsMemory)
        MEM_FREE(raw);
    raw = data = nullptr;
    allocSize = 0;
}

void IBuffer::InitOverMemory(void* block, int32_t size_, int32_t kind_, int32_t alignment_, bool owns)
{
    FreeBlock();
    raw = data = static_cast<uint8_t*>(block);
    size = block ? std::max(size_, 0) : 0;
    allocSize = uint32_t(size);
    kind = kind_;
    alignment = Buffer_AlignmentFor(alignment_);
    usedSize = cursor = wrapPhase = 0;
    ownsMemory = owns;
}

void IBuffer::InitEmpty()
{
    FreeBlock();
    size = usedSize = cursor = wrapPhase = 0;
    alignment = 1;
    kind = buffer_grow;
    ownsMemory = true;
}

int32_t IBuffer::SizeOf(int32_t type)
{
    static const int8_t kWidths[13] = {1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};
    return type >= 1 && type <= 13 ? kWidths[type - 1] : 0;
}

// ---- cursor helpers

void IBuffer::RaiseUsed(int64_t position)
{
    usedSize = int32_t(std::min<int64_t>(std::max<int64_t>(usedSize, position), size));
}

void IBuffer::AlignCursor()
{
    int64_t a = alignment;
    int64_t c = ((int64_t(cursor) + wrapPhase + a - 1) & ~(a - 1)) - wrapPhase;
    if (Wraps() && c >= size) {
        // Each pass over the end moves the phase on by the size.
        int64_t laps = c / size;
        wrapPhase = int32_t((wrapPhase + (laps % a) * (size % a)) % a);
        c -= laps * size;
    }
    cursor = ClampToInt32(c);
}

bool IBuffer::GrowFor(int64_t needed)
{
    if (needed <= size)
        return true;
    if (needed > INT32_MAX)
        return false;
    // An empty buffer has nothing to double: it grows to what is needed.
    int64_t grown = size > 0 ? size : needed;
    while (grown < needed)
        grown *= 2;
    Resize(int32_t(std::min<int64_t>(grown, INT32_MAX)));
    return true;
}

void IBuffer::StoreWrapping(const uint8_t* bytes, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) {
        data[cursor++] = bytes[i];
        if (cursor >= size) {
            wrapPhase = (wrapPhase + size) % alignment;
            cursor = 0;
        }
    }
}

// ---- typed access

int32_t IBuffer::Write(int32_t type, const DynValue& value)
{
    AlignCursor();
    if (cursor >= size && kind != buffer_grow)
        return -2;
    if (type < buffer_u8 || type > buffer_text)
        return -1;
    Encoded encoded;
    if (!Encode(type, value, encoded, false))
        return -1;
    int64_t n = encoded.length;
    if (type == buffer_u8 || type == buffer_s8) {
        if (cursor >= size && !GrowFor(int64_t(cursor) + 1))
            return -2;
        data[cursor++] = encoded.bytes[0];
    } else if (int64_t(cursor) + n > size) {
        if (Wraps()) {
            StoreWrapping(encoded.bytes, n);
        } else if (kind == buffer_grow && GrowFor(int64_t(cursor) + n)) {
            memcpy(data + cursor, encoded.bytes, size_t(n));
            cursor += int32_t(n);
        } else {
            return -2;
        }
    } else if (n > 0) {
        memcpy(data + cursor, encoded.bytes, size_t(n));
        cursor += int32_t(n);
    }
    RaiseUsed(cursor);
    return 0;
}

int32_t IBuffer::WriteRaw(int32_t type, const void* bytes, int32_t n)
{
    if (type != buffer_u8)
        return -4;
    if (n <= 0 || !bytes)
        return 0;
    int64_t end = int64_t(cursor) + n;
    if (end > size) {
        if (kind != buffer_grow || end > INT32_MAX)
            return -2;
        Resize(int32_t(std::min<int64_t>(std::max<int64_t>(2 * int64_t(size), end), INT32_MAX)));
    }
    memcpy(data + cursor, bytes, size_t(n));
    cursor = int32_t(end);
    RaiseUsed(cursor);
    return 0;
}

int32_t IBuffer::Read(int32_t type, DynValue& out)
{
    SetValue(out, DynValue_Real(0.0));
    AlignCursor();
    if (cursor >= size) {
        out = DynValue_Real(-3.0);
        return -1;
    }
    if (type == buffer_string || type == buffer_text) {
        // The text ends at a zero byte or at the end of the block, never beyond it.
        const char* text = reinterpret_cast<const char*>(data + cursor);
        size_t length = String_BoundedLength(text, size_t(size - cursor));
        char* copy = static_cast<char*>(MEM_ALLOC_UNCLEARED(length + 1));
        memcpy(copy, text, length);
        copy[length] = 0;
        Value_SetString(out, copy);
        MEM_FREE(copy);
        cursor = ClampToInt32(int64_t(cursor) + int64_t(length) + 1);
        return 0;
    }
    int32_t width = SizeOf(type);
    if (width == 0)
        return -1;
    uint8_t bytes[8];
    if (int64_t(cursor) + width > size) {
        if (!Wraps()) {
            out = DynValue_Real(-3.0);
            return -1;
        }
        for (int32_t i = 0; i < width; ++i) {
            bytes[i] = data[cursor++];
            if (cursor >= size) {
                wrapPhase = (wrapPhase + size) % alignment;
                cursor = 0;
            }
        }
    } else {
        memcpy(bytes, data + cursor, size_t(width));
        cursor += width;
    }
    out = Decode(type, bytes);
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    switch (base) {
    case buffer_seek_start:
        cursor = std::max(0, offset);
        wrapPhase = 0;
        break;
    case buffer_seek_end:
        cursor = size - std::min(size, std::max(0, offset));
        wrapPhase = 0;
        break;
    case buffer_seek_relative: {
        int64_t p = int64_t(cursor) + offset;
        if (Wraps()) {
            int64_t a = alignment;
            if (p < 0) {
                // Each step back over the start takes the phase back by the size.
                int64_t laps = (-p + size - 1) / size;
                wrapPhase = int32_t((wrapPhase + (laps % a) * (a - size % a)) % a);
                p += laps * size;
            }
            if (p >= size) {
                int64_t laps = p / size;
                wrapPhase = int32_t((wrapPhase + (laps % a) * (size % a)) % a);
                p -= laps * size;
            }
        } else if (p < 0) {
            p = 0;
        }
        cursor = ClampToInt32(p);
        break;
    }
    default:
        break;
    }
    return cursor;
}

void IBuffer::Peek(int32_t offset, int32_t type, DynValue& out)
{
    if (offset < 0)
        return;
    int32_t width = SizeOf(type);
    if (Wraps())
        offset = int32_t(offset % size);
    else if (int64_t(offset) + width > size)
        return;
    if (width == 0) {
        SetValue(out, DynValue_Real(0.0));
        return;
    }
    uint8_t bytes[8];
    for (int32_t i = 0; i < width; ++i)
        bytes[i] = data[(int64_t(offset) + i) % size];
    SetValue(out, Decode(type, bytes));
}

void IBuffer::Poke(int32_t offset, int32_t type, const DynValue& value)
{
    if (offset < 0 || type < buffer_u8 || type > buffer_text)
        return;
    Encoded encoded;
    if (!Encode(type, value, encoded, false))
        return;
    int64_t n = encoded.length;
    if (Wraps()) {
        offset = int32_t(offset % size);
        for (int64_t i = 0; i < n; ++i)
            data[(offset + i) % size] = encoded.bytes[i];
    } else {
        if (int64_t(offset) + n > size)
            return;
        if (n > 0)
            memcpy(data + offset, encoded.bytes, size_t(n));
    }
    RaiseUsed(int64_t(offset) + n);
}

// ---- digests

namespace {

// Visits the digest range: a wrap buffer's continues over the end, others are clamped.
template <typename Visit>
void DigestRange(const IBuffer& buffer, int32_t offset, int32_t length, Visit visit)
{
    int64_t size = buffer.size;
    int64_t n = length < 0 ? size : length;
    if (buffer.kind == buffer_wrap) {
        int64_t at = Modulo(offset, size);
        while (n > 0) {
            int64_t piece = std::min(n, size - at);
            visit(buffer.data + at, size_t(piece));
            n -= piece;
            at = 0;
        }
        return;
    }
    int64_t at = std::clamp<int64_t>(offset, 0, size - 1);
    n = std::min(n, size - at);
    if (n > 0)
        visit(buffer.data + at, size_t(n));
}

} // namespace

void IBuffer::MD5(DynValue& out, int32_t offset, int32_t length)
{
    if (size <= 0)
        return;
    MD5Context context;
    MD5_Init(&context);
    DigestRange(*this, offset, length, [&](const uint8_t* bytes, size_t n) { MD5_Update(&context, bytes, n); });
    MD5_Final(&context);
    char text[33];
    Digest_ToHex(context.digest, 16, text);
    Value_SetString(out, text);
}

void IBuffer::SHA1(DynValue& out, int32_t offset, int32_t length)
{
    if (size <= 0)
        return;
    SHA1Context context;
    SHA1_Init(&context);
    DigestRange(*this, offset, length, [&](const uint8_t* bytes, size_t n) { SHA1_Input(&context, bytes, n); });
    SHA1_Result(&context);
    uint8_t digest[20];
    SHA1_Digest(&context, digest);
    char text[41];
    Digest_ToHex(digest, 20, text);
    Value_SetString(out, text);
}

// ---- size and copies

void IBuffer::Resize(int32_t newSize)
{
    newSize = std::max(newSize, 0);
    size_t bytes = size_t(newSize) + size_t(alignment);
    uint8_t* block = static_cast<uint8_t*>(MEM_ALLOC(bytes));
    uintptr_t a = uintptr_t(alignment);
    uint8_t* aligned = block + ((a - reinterpret_cast<uintptr_t>(block) % a) % a);
    int32_t kept = std::min(newSize, size);
    if (data && kept > 0)
        memcpy(aligned, data, size_t(kept));
    FreeBlock();
    raw = block;
    data = aligned;
    allocSize = uint32_t(bytes);
    size = newSize;
    ownsMemory = true;
    if (cursor >= size) {
        cursor = 0;
        wrapPhase = 0;
    }
    RaiseUsed(cursor);
}

namespace {

// The copy both CopyBytesIn and CopyBytes make, on a block of `size` bytes that may not grow.
// `used` (optional) is raised to the end of every piece. Positions are 64-bit: no offset or
// count given by a script can overflow them.
struct CopyPlan {
    int64_t from;       // source position
    int64_t count;      // bytes to copy
    bool split;         // the source range passes the source's end
};

CopyPlan PlanSource(int64_t L, int64_t sourceOffset, int64_t count, bool sourceWraps)
{
    CopyPlan plan;
    plan.count = count < 0 ? L : count;
    if (sourceWraps) {
        plan.from = Modulo(sourceOffset, L);
        plan.split = plan.from + plan.count > L;
    } else {
        plan.from = std::clamp<int64_t>(sourceOffset, 0, L - 1);
        plan.count = std::min(plan.count, L - plan.from);
        plan.split = false;
    }
    return plan;
}

// Copies in pieces that continue at the start of the block and of the source; the final d.
template <typename Raise>
int64_t CopyPieces(uint8_t* block, int64_t size, const uint8_t* source, int64_t L, CopyPlan plan, int64_t d,
                   Raise raise)
{
    int64_t h = plan.from;
    int64_t remaining = plan.count;
    while (remaining > 0) {
        int64_t piece = std::min({remaining, size - d, L - h});
        memmove(block + d, source + h, size_t(piece));
        raise(d + piece);
        remaining -= piece;
        d = (d + piece) % size;
        h = (h + piece) % L;
    }
    return d;
}

} // namespace

int32_t IBuffer::CopyBytesIn(const void* sourceBytes, int32_t L, int32_t sourceOffset, int32_t count,
                             int32_t destinationOffset, bool allowGrowth, bool destinationWraps, bool sourceWraps)
{
    const uint8_t* source = static_cast<const uint8_t*>(sourceBytes);
    if (!source || L <= 0)
        return -1;
    CopyPlan plan = PlanSource(L, sourceOffset, count, sourceWraps);
    int64_t d = std::max(0, destinationOffset);
    bool direct;
    if (allowGrowth && kind == buffer_grow) {
        if (d + plan.count > size) {
            if (d + plan.count > INT32_MAX)
                return -1;
            // A copy within this buffer must follow its bytes into the new block.
            bool inside = data && source >= data && source < data + size;
            ptrdiff_t at = inside ? source - data : 0;
            Resize(int32_t(d + plan.count));
            if (inside)
                source = data + at;
        }
        direct = !destinationWraps && !plan.split;
    } else {
        if (size <= 0)
            return -1;
        if (destinationWraps) {
            d = Modulo(d, size);
            direct = !plan.split && d + plan.count <= size;
        } else {
            if (d >= size)
                return -1;
            plan.count = std::min(plan.count, size - d);
            direct = !plan.split;
        }
    }
    if (direct) {
        if (plan.count > 0)
            memmove(data + d, source + plan.from, size_t(plan.count));
        RaiseUsed(d + plan.count);
        return int32_t(d + plan.count);
    }
    if (size <= 0)
        return -1;
    return int32_t(CopyPieces(data, size, source, L, plan, d, [this](int64_t end) { RaiseUsed(end); }));
}

int32_t IBuffer::CopyBytes(void* destination, int32_t D, const void* sourceBytes, int32_t L, int32_t sourceOffset,
                           int32_t count, int32_t destinationOffset, bool destinationWraps, bool sourceWraps)
{
    uint8_t* block = static_cast<uint8_t*>(destination);
    const uint8_t* source = static_cast<const uint8_t*>(sourceBytes);
    if (!block || D <= 0 || !source || L <= 0)
        return -1;
    CopyPlan plan = PlanSource(L, sourceOffset, count, sourceWraps);
    int64_t d = std::max(0, destinationOffset);
    bool direct;
    if (destinationWraps) {
        d = Modulo(d, D);
        direct = !plan.split && d + plan.count <= D;
    } else {
        if (d >= D)
            return -1;
        plan.count = std::min<int64_t>(plan.count, D - d);
        direct = !plan.split;
    }
    if (direct) {
        if (plan.count > 0)
            memmove(block + d, source + plan.from, size_t(plan.count));
        return int32_t(d + plan.count);
    }
    return int32_t(CopyPieces(block, D, source, L, plan, d, [](int64_t) {}));
}

int32_t IBuffer::CopyTo(int32_t sourceOffset, int32_t count, IBuffer* destination, int32_t destinationOffset)
{
    if (!destination || !data)
        return -1;
    return destination->CopyBytesIn(data, size, sourceOffset, count, destinationOffset,
                                     destination->kind == buffer_grow || destination->size == 0,
                                     destination->kind == buffer_wrap, kind == buffer_wrap);
}

int32_t IBuffer::Fill(int32_t offset, int32_t count, int32_t type, const DynValue& value, int32_t stride,
                      bool zeroGaps)
{
    if (size == 0 || type < buffer_u8 || type > buffer_text)
        return 0;
    Encoded encoded;
    if (!Encode(type, value, encoded, true))
        return 0;
    int32_t width = int32_t(encoded.length);
    // An empty text has nothing to repeat.
    if (width == 0)
        return 0;
    bool wraps = Wraps();
    int64_t a = offset;
    int64_t b = count < 0 ? size : count;
    if (wraps) {
        a = Modulo(a, size);
    } else {
        if (a < 0 || a >= size)
            return width;
        b = std::min<int64_t>(b, size - a);
    }
    int64_t e = stride > 0 && stride < width ? stride : width;
    int64_t end = a + b;

    // Stores n bytes (or zeros) at stream position p, across the end of a wrap buffer.
    auto store = [&](int64_t p, const uint8_t* bytes, int64_t n) {
        int64_t at = wraps ? p % size : p;
        while (n > 0) {
            int64_t piece = std::min(n, size - at);
            if (bytes) {
                memcpy(data + at, bytes, size_t(piece));
                bytes += piece;
            } else {
                memset(data + at, 0, size_t(piece));
            }
            RaiseUsed(at + piece);
            n -= piece;
            at = 0;
        }
    };

    int64_t p = a;
    int64_t s = 0;
    int64_t gapEnd = a;
    bool element = e <= b && (stride > 0 || a % alignment == 0);
    while (s < b) {
        if (element) {
            store(p, encoded.bytes, e);
            p += e;
            s += e;
            element = false;
            continue;
        }
        int64_t stop = stride <= 0 ? (p + alignment - 1) / alignment * alignment : gapEnd + stride;
        stop = std::min(stop, end);
        if (end - stop < e)
            stop = end;
        if (zeroGaps && stop > p)
            store(p, nullptr, stop - p);
        else if (stop > p)
            RaiseUsed((wraps ? (stop - 1) % size : stop - 1) + 1);
        s += stop - p;
        p = stop;
        gapEnd = stop;
        element = s + e <= b;
    }
    return width;
}

// ---- strings and untyped bytes

int32_t IBuffer::WriteString(const char* text)
{
    Value_SetString(scratch, text ? text : "\x04");
    int32_t result = Write(buffer_string, scratch);
    scratch.Destroy();
    scratch = DynValue_Undefined();
    return result;
}

char* IBuffer::ReadString()
{
    char* text = nullptr;
    if (Read(buffer_string, scratch) == 0 && scratch.Kind() == KIND_STRING && scratch.str)
        text = String_Duplicate(scratch.str->text);
    scratch.Destroy();
    scratch = DynValue_Undefined();
    return text;
}

int32_t IBuffer::WriteBytes(const void* sourceBytes, int32_t itemSize, int32_t count)
{
    const uint8_t* source = static_cast<const uint8_t*>(sourceBytes);
    if (!source)
        return 0;
    int64_t n = int64_t(itemSize) * count;
    if (n <= 0) {
        RaiseUsed(cursor);
        return 0;
    }
    n = std::min<int64_t>(n, INT32_MAX);
    int64_t start = std::max(0, cursor);
    if (kind == buffer_grow && start + n > size) {
        if (start + n > INT32_MAX)
            return 0;
        Resize(int32_t(start + n));
    }
    if (Wraps()) {
        int64_t at = start % size;
        int64_t done = 0;
        while (done < n) {
            int64_t piece = std::min(n - done, size - at);
            memcpy(data + at, source + done, size_t(piece));
            done += piece;
            at += piece;
            RaiseUsed(at);
            if (at >= size && done < n)
                at = 0;
        }
        cursor = int32_t(at);
        return int32_t(n);
    }
    if (start >= size)
        return 0;
    int64_t written = std::min(n, size - start);
    memcpy(data + start, source, size_t(written));
    cursor = int32_t(start + written);
    RaiseUsed(cursor);
    return int32_t(written);
}

int32_t IBuffer::ReadBytes(void* destinationBytes, int32_t count, int32_t itemSize)
{
    uint8_t* destination = static_cast<uint8_t*>(destinationBytes);
    int64_t n = int64_t(count) * itemSize;
    if (!destination || n <= 0)
        return 0;
    n = std::min<int64_t>(n, INT32_MAX);
    if (Wraps()) {
        int64_t at = Modulo(cursor, size);
        int64_t done = 0;
        while (done < n) {
            int64_t piece = std::min(n - done, size - at);
            memcpy(destination + done, data + at, size_t(piece));
            done += piece;
            at += piece;
            if (at >= size && done < n)
                at = 0;
        }
        cursor = int32_t(at);
        return int32_t(n);
    }
    int64_t start = std::max(0, cursor);
    if (start >= size)
        return 0;
    int64_t taken = std::min(n, size - start);
    memcpy(destination, data + start, size_t(taken));
    cursor = int32_t(start + taken);
    return int32_t(taken);
}

// ---- the byte-only buffer

int32_t CFastBuffer::Write(int32_t type, const DynValue& value)
{
    if (type != buffer_u8)
        return -4;
    if (cursor >= size)
        return -2;
    data[cursor++] = uint8_t(ValueInt32(value));
    RaiseUsed(cursor);
    return 0;
}

int32_t CFastBuffer::Read(int32_t type, DynValue& out)
{
    SetValue(out, DynValue_Real(0.0));
    if (type != buffer_u8)
        return -4;
    if (cursor >= size)
        return -2;
    out = DynValue_Real(data[cursor++]);
    return 0;
}

void CFastBuffer::Peek(int32_t offset, int32_t type, DynValue& out)
{
    SetValue(out, DynValue_Real(0.0));
    if (offset < 0 || type != buffer_u8 || offset >= size)
        return;
    out = DynValue_Real(data[offset]);
}

void CFastBuffer::Poke(int32_t offset, int32_t type, const DynValue& value)
{
    if (offset < 0 || type != buffer_u8 || offset >= size)
        return;
    data[offset] = uint8_t(ValueInt32(value));
    RaiseUsed(int64_t(offset) + 1);
}
