// Temporary save area and bundle for tests that touch files: a fresh folder per test, with
// XDG_DATA_HOME and the "-game" data file pointing into it.
#pragma once

#include "engine/Support/Support_FilePath.h"
#include "platform/host/Host_Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TestFileAreas {
public:
    TestFileAreas()
    {
        char pattern[] = "/tmp/orrery_test_XXXXXX";
        root = mkdtemp(pattern);
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadXdg = old != nullptr;
        if (old)
            m_oldXdg = old;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        save = root + "/data/orrery/";
        bundle = root + "/bundle/";
        std::filesystem::create_directories(save);
        std::filesystem::create_directories(bundle);
        Host_InitPaths((bundle + "game.win").c_str());
        FilePath_SetSavePrefix(nullptr);
    }

    ~TestFileAreas()
    {
        FilePath_SetSavePrefix(nullptr);
        if (m_hadXdg)
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Host_InitPaths(nullptr);
        FilePath_SetSavePrefix(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Writes a file below a folder (missing folders are made).
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The whole file's bytes ("" when it cannot be read).
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root;
    std::string save;
    std::string bundle;

private:
    bool m_hadXdg = false;
    std::string m_oldXdg;
};
