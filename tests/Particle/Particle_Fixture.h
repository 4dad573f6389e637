// The particle tests' world: a seeded generator, empty type and system tables, the debug console
// captured, and (for the layer cases) a layer game with two rooms, the first one current.
#pragma once

#include "engine/Code/Code_Error.h"
#include "engine/Particle/Particle_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Layer.h"
#include "engine/Run/Run_Room.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"
#include "engine/Support/Support_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ParticleTest : public testing::Test {
protected:
    void SetUp() override
    {
        Random_Seed(20240611);
        ParticleSystem_FreeAll();
        ParticleType_FreeAll();
        s_Console.clear();
        Console_SetCaptureHook([](const char* text) { s_Console.emplace_back(text); });
        m_wasHeadless = g_ErrorHeadless;
        g_ErrorHeadless = true;
    }
    void TearDown() override
    {
        ParticleSystem_FreeAll();
        ParticleType_FreeAll();
        LeaveLayerGame();
        Console_SetCaptureHook(nullptr);
        g_ErrorHeadless = m_wasHeadless;
        Error_ClearAbort();
    }

    // A layer game whose current room is `first` (layers are made by the tests).
    void EnterLayerGame()
    {
        Layer_ResetState();
        LayerGameFlag = true;
        first = std::make_unique<CGameRoom>();
        second = std::make_unique<CGameRoom>();
        Run_CurrentRoom = first.get();
    }
    void LeaveLayerGame()
    {
        if (!first)
            return;
        ParticleSystem_FreeAll();
        first.reset();
        second.reset();
        Run_CurrentRoom = nullptr;
        LayerGameFlag = false;
        Layer_ResetState();
    }

    // Console lines holding the text since the last look (the lines are then cleared).
    static int32_t Lines(const std::string& text)
    {
        int32_t n = 0;
        for (const std::string& line : s_Console)
            n += line.find(text) != std::string::npos ? 1 : 0;
        s_Console.clear();
        return n;
    }

    static CParticle& Particle(int32_t system, int32_t i) { return ParticleSystem_Get(system)->particles[i]; }

    std::unique_ptr<CGameRoom> first, second;
    static inline std::vector<std::string> s_Console;

private:
    bool m_wasHeadless = false;
};
