// Calls buffer, digest and file built-ins by name as compiled code does, in fresh file areas,
// recording fatal errors and console lines.
#pragma once

#include "engine/Buffer/Buffer_Table.h"
#include "engine/IO/IO_Digest.h"
#include "tests/support/Test_Builtins.h"
#include "tests/support/Test_FileAreas.h"

#include <string>

class BufferHarness : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        Buffer_Init();
        Buffer_RegisterFunctions();
        IO_RegisterDigestFunctions();
    }
    void TearDown() override
    {
        BuiltinCallTest::TearDown();
        Buffer_Free();
    }

    // A new buffer holding the text (without its zero byte), used size set.
    static int32_t BufferWith(const std::string& bytes, int32_t kind = buffer_grow)
    {
        int32_t index = Buffer_Create(int32_t(bytes.size()), kind, 1);
        IBuffer* buffer = Buffer_Get(index);
        buffer->WriteBytes(bytes.data(), 1, int32_t(bytes.size()));
        return index;
    }
    static std::string Contents(int32_t index)
    {
        IBuffer* buffer = Buffer_Get(index);
        return buffer ? std::string(reinterpret_cast<const char*>(buffer->data), size_t(buffer->usedSize)) : "<none>";
    }

    TestFileAreas areas;
};
