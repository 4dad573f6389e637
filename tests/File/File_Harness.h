// Calls the file-group built-ins by name in fresh save and bundle folders, with the data
// structures, buffers and the asynchronous queue running; every handle, the ini and every
// transfer is closed at the end of each test.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Data_Structures/Ds_Builtins.h"
#include "engine/Function/Function_File.h"
#include "engine/IO/IO_Http.h"
#include "tests/Buffer/Async_Harness.h"

#include <string>

class FileHarness : public AsyncHarness {
protected:
    // Both readers: a built-in's text result, and a stored value's text.
    using AsyncHarness::Text;
    using BuiltinCallTest::Text;

    void SetUp() override
    {
        AsyncHarness::SetUp();
        // Reports go to the console only, as in a game run without a display.
        g_ErrorHeadless = true;
        Ds_RegisterBuiltins();
        Builtins_RegisterFile();
    }
    void TearDown() override
    {
        File_CloseAll();
        LoadSave_HttpSetLimits(kHttpLimits);
        g_ErrorHeadless = false;
        AsyncHarness::TearDown();
    }

    std::string SaveFile(const std::string& name) { return TestFileAreas::Read(areas.save + name); }
    void PutSave(const std::string& name, const std::string& bytes) { TestFileAreas::Write(areas.save + name, bytes); }
    void PutBundle(const std::string& name, const std::string& bytes) { TestFileAreas::Write(areas.bundle + name, bytes); }
    bool SaveExists(const std::string& name) { return std::filesystem::exists(areas.save + name); }
};
