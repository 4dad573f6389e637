// A recording stand-in for GL ES 2, for tests about which GL calls the renderer makes.
#pragma once

#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Entry.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct GLCall {
    std::string name;
    std::vector<double> args;   // integers, enums and floats alike; pointers are left out
    bool operator==(const GLCall& other) const { return name == other.name && args == other.args; }
};
void PrintTo(const GLCall& call, std::ostream* os);

// A texture image upload with a copy of its pixels (empty when none were given).
struct GLUpload {
    int level;
    int width;
    int height;
    GLenum type;
    std::vector<uint8_t> pixels;
};

// Installs the fake as the GL entry table and empties its records; Uninstall puts the real one back.
void FakeGL_Install();
void FakeGL_Uninstall();
void FakeGL_Clear();
const std::vector<GLCall>& FakeGL_Calls();
const std::vector<GLUpload>& FakeGL_Uploads();
// Names of recorded calls only, in order (handy when arguments do not matter).
std::vector<std::string> FakeGL_CallNames();
int FakeGL_Count(const std::string& name);

// What the fake's queries answer.
void FakeGL_SetStrings(const char* version, const char* extensions);
void FakeGL_SetMaxTextureSize(int size);

// One glDrawArrays with a copy of the vertices it drew from client memory (empty from a GL buffer).
struct FakeDraw {
    GLenum mode;
    int count;
    int stride;
    std::vector<uint8_t> bytes;
};
const std::vector<FakeDraw>& FakeGL_Draws();

// An active uniform of every program the fake links: its location is 100 + its position.
struct FakeUniform {
    std::string name;
    GLenum type;
    int size;
};
void FakeGL_SetActiveUniforms(const std::vector<FakeUniform>& uniforms);
// Compiling a shader of that stage fails with the log; linking fails with the log. Empty: succeed.
void FakeGL_FailCompile(GLenum stage, const char* log);
void FakeGL_FailLink(const char* log);
// What glReadPixels writes (zeros past the end).
void FakeGL_SetReadPixels(const std::vector<uint8_t>& pixels);
