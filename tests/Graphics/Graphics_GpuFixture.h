// The renderer fixture: a clean state cache, texture layer and target stack over the fake GL.
#pragma once

#include "engine/Graphics/Graphics_Batch.h"
#include "engine/Graphics/Graphics_Draw.h"
#include "engine/Graphics/Graphics_Lights.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics/Graphics_Transform.h"
#include "engine/Graphics/Graphics_VertexFormat.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_DefaultShader.h"
#include "engine/Graphics/Graphics_GpuState.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Device.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderState.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Functions.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_RenderTarget.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Shader.h"
#include "engine/Graphics_API/CommonOpenGL/CommonOpenGL_Textures.h"
#include "engine/Support/Support_Console.h"
#include "tests/Graphics/Graphics_FakeGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Debug-console lines written since the fixture started.
std::vector<std::string>& Gpu_ConsoleLines();
bool Gpu_ConsoleHas(const std::string& line);

// Puts every renderer module of this layer back to its start state (the device counts as initialised).
void Gpu_ResetRenderer();
// Grows the batch memory so that the vertices a test queues stay in one batch however the tests
// before it left the memory.
void Gpu_WarmBatch();
// The 24-byte vertices the batch holds now (not yet drawn).
std::vector<Vertex24> Gpu_QueuedVertices();
// Destroys every texture and forgets the table.
void Gpu_FreeRenderer();

class GpuTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
