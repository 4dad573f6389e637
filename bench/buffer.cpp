// Buffer writes and reads of u8, f32 and strings (10^6 per run) against plain stores into an
// array, and base64 and zlib through the buffer against memcpy of the same bytes.
#include "bench/Bench_Ratio.h"
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCount = 1000000;
const char kText[] = "player_name";

// ---- u8

void BM_BufferU8(benchmark::State& state)
{
    int32_t index = Buffer_Create(kCount, buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    DynValue out = DynValue_Real(0);
    for (auto _ : state) {
        buffer->Seek(buffer_seek_start, 0);
        for (int32_t i = 0; i < kCount; ++i)
            Buffer_WriteValue(index, buffer_u8, DynValue_Real(i & 255));
        buffer->Seek(buffer_seek_start, 0);
        int64_t sum = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            buffer->Read(buffer_u8, out);
            sum += out.i32;
        }
        benchmark::DoNotOptimize(sum);
    }
    Buffer_Release(index);
}

void BM_PlainU8(benchmark::State& state)
{
    std::vector<uint8_t> block(kCount);
    for (auto _ : state) {
        uint8_t* p = block.data();
        for (int32_t i = 0; i < kCount; ++i) {
            p[i] = uint8_t(i & 255);
            benchmark::ClobberMemory();
        }
        int64_t sum = 0;
        for (int32_t i = 0; i < kCount; ++i)
            sum += p[i];
        benchmark::DoNotOptimize(sum);
    }
}

// ---- f32

void BM_BufferF32(benchmark::State& state)
{
    int32_t index = Buffer_Create(kCount * 4, buffer_fixed, 4);
    IBuffer* buffer = Buffer_Get(index);
    DynValue out = DynValue_Real(0);
    for (auto _ : state) {
        buffer->Seek(buffer_seek_start, 0);
        for (int32_t i = 0; i < kCount; ++i)
            Buffer_WriteValue(index, buffer_f32, DynValue_Real(i * 0.5));
        buffer->Seek(buffer_seek_start, 0);
        double sum = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            buffer->Read(buffer_f32, out);
            sum += out.real;
        }
        benchmark::DoNotOptimize(sum);
    }
    Buffer_Release(index);
}

void BM_PlainF32(benchmark::State& state)
{
    std::vector<float> block(kCount);
    for (auto _ : state) {
        float* p = block.data();
        for (int32_t i = 0; i < kCount; ++i) {
            p[i] = float(i * 0.5);
            benchmark::ClobberMemory();
        }
        double sum = 0;
        for (int32_t i = 0; i < kCount; ++i)
            sum += p[i];
        benchmark::DoNotOptimize(sum);
    }
}

// ---- strings

void BM_BufferString(benchmark::State& state)
{
    int32_t index = Buffer_Create(kCount * int32_t(sizeof kText), buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    DynValue text = DynValue_Undefined();
    Value_SetString(text, kText);
    DynValue out = DynValue_Real(0);
    for (auto _ : state) {
        buffer->Seek(buffer_seek_start, 0);
        for (int32_t i = 0; i < kCount; ++i)
            Buffer_WriteValue(index, buffer_string, text);
        buffer->Seek(buffer_seek_start, 0);
        size_t total = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            buffer->Read(buffer_string, out);
            total += out.str ? 1 : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    out.Destroy();
    text.Destroy();
    Buffer_Release(index);
}

// The same bytes stored and read back as std::string copies.
void BM_PlainString(benchmark::State& state)
{
    std::vector<char> block(size_t(kCount) * sizeof kText);
    for (auto _ : state) {
        char* p = block.data();
        for (int32_t i = 0; i < kCount; ++i) {
            memcpy(p + size_t(i) * sizeof kText, kText, sizeof kText);
            benchmark::ClobberMemory();
        }
        size_t total = 0;
        for (int32_t i = 0; i < kCount; ++i) {
            std::string s(p + size_t(i) * sizeof kText);
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// ---- base64 and zlib over 1 MB of save-like text

const std::string& SaveText()
{
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < (1 << 20); ++i)
            t += "{\"slot\":" + std::to_string(i) + ",\"name\":\"room_" + std::to_string(i % 97) + "\"},";
        return t;
    }();
    return text;
}

IBuffer* SaveBuffer()
{
    static IBuffer* buffer = [] {
        IBuffer* b = new IBuffer(int32_t(SaveText().size()), buffer_fixed, 1);
        b->WriteBytes(SaveText().data(), 1, int32_t(SaveText().size()));
        return b;
    }();
    return buffer;
}

void BM_Base64RoundTrip(benchmark::State& state)
{
    IBuffer* buffer = SaveBuffer();
    DynValue text = DynValue_Undefined();
    for (auto _ : state) {
        buffer->Base64Encode(text, 0, -1);
        IBuffer decoded;
        decoded.InitEmpty();
        decoded.Base64Decode(text.str->text, 0, -1);
        benchmark::DoNotOptimize(decoded.data);
    }
    text.Destroy();
    state.SetBytesProcessed(int64_t(state.iterations()) * buffer->usedSize);
}

void BM_ZlibRoundTrip(benchmark::State& state)
{
    IBuffer* buffer = SaveBuffer();
    for (auto _ : state) {
        int32_t n = 0;
        uint8_t* packed = buffer->Compress(0, -1, &n);
        IBuffer stream;
        stream.InitOverMemory(packed, n, buffer_fixed, 1, true);
        stream.usedSize = n;
        uint8_t* unpacked = stream.Decompress(&n);
        benchmark::DoNotOptimize(unpacked);
        MEM_FREE(unpacked);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * buffer->usedSize);
}

void BM_Memcpy(benchmark::State& state)
{
    const std::string& text = SaveText();
    std::vector<char> copy(text.size());
    for (auto _ : state) {
        memcpy(copy.data(), text.data(), text.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_BufferU8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainU8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferF32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainF32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10^6 u8 writes and reads: buffer / plain", "BM_BufferU8", "BM_PlainU8");
    reporter.PrintRatio("10^6 f32 writes and reads: buffer / plain", "BM_BufferF32", "BM_PlainF32");
    reporter.PrintRatio("10^6 string writes and reads: buffer / plain", "BM_BufferString", "BM_PlainString");
    reporter.PrintRatio("1 MB base64 encode and decode / memcpy", "BM_Base64RoundTrip", "BM_Memcpy");
    reporter.PrintRatio("1 MB zlib compress and inflate / memcpy", "BM_ZlibRoundTrip", "BM_Memcpy");
    benchmark::Shutdown();
    return 0;
}
