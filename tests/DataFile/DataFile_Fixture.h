// What the data file tests share: the fixture, loading helpers and a fake texture creator.
#pragma once

#include "engine/Background/Background_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "tests/support/Test_Support.h"
#include "tools/datafile/DataFile_Writer.h"

#include <cstring>
#include <string>
#include <vector>

inline void Put32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}
inline uint32_t Get32(const std::vector<uint8_t>& bytes, uint32_t at)
{
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

class DataFileTest : public testing::Test {
protected:
    static inline std::vector<std::string> console;
    // Pages the fake creator was asked for: image address, length bound, clamp flag and mip value.
    struct CreatedPage {
        const uint8_t* image;
        uint32_t lengthBound, clamp, mip;
    };
    static inline std::vector<CreatedPage> created;

    static void Capture(const char* text) { console.emplace_back(text); }
    // Texture ids start at 1, as the white texture takes 0.
    static int FakeCreator(const uint8_t* image, uint32_t lengthBound, uint32_t clamp, uint32_t mip)
    {
        created.push_back({image, lengthBound, clamp, mip});
        return int(created.size());
    }

    void SetUp() override
    {
        MemoryManager_Init();
        console.clear();
        created.clear();
        Console_SetCaptureHook(Capture);
        Test_ClearErrors();
        DataFile_SetTextureCreator(FakeCreator);
    }
    void TearDown() override
    {
        // The background table is filled by the chunk loop and owned by the test.
        Background_FreeAll();
        DataFile_Release();
        DataFile_SetTextureCreator(nullptr);
        Console_SetCaptureHook(nullptr);
        g_RunnerInAWindow = false;
        g_ErrorProbe = false;
    }

    static bool Load(const std::vector<uint8_t>& bytes) { return Code_Load(bytes.data(), uint32_t(bytes.size())); }
    // The text of the fatal error that refuses the file, "" when it loads.
    static std::string Refusal(const std::vector<uint8_t>& bytes)
    {
        try {
            Load(bytes);
        } catch (const FatalError& e) {
            return e.what();
        }
        return "";
    }
    static bool ConsoleHas(const std::string& line)
    {
        for (const std::string& l : console)
            if (l == line)
                return true;
        return false;
    }
    static const DataFileChunk* FindChunk(uint32_t tag)
    {
        for (uint32_t i = 0; i < g_DataFile.chunkCount; i++)
            if (g_DataFile.chunks[i].tag == tag)
                return &g_DataFile.chunks[i];
        return nullptr;
    }
};
