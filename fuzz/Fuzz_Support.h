// What every fuzz target shares: engine start-up once per process, a fatal-error sink that unwinds
// instead of ending the process, and the input as a zero-terminated text.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Support/Support_Digest.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Thrown by the sink: a refused input unwinds to the target, which goes on with the next one.
struct FuzzFatal {};

inline void Fuzz_Sink(const char*, int)
{
    throw FuzzFatal{};
}

inline void Fuzz_Start()
{
    static const bool started = [] {
        MemoryManager_Init();
        CRC32_InitTable();
        Error_SetSink(Fuzz_Sink);
        return true;
    }();
    (void)started;
    Error_ClearAbort();
}

inline std::string Fuzz_Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}
