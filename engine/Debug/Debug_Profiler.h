// The profiler: a call tree of timed sections (engine sections, built-in calls, game code) with
// call counts and times per frame and step, dumped to a text file or handed to the remote debugger.
// Sections are keyed by category and id, so nothing is looked up by name while it runs.
#pragma once

#include <cstdint>

class IBuffer;

enum ProfilerCategory : int32_t {
    PROFILE_BUILTIN = 0,   // id: the built-in's registry index
    PROFILE_CODE = 1,      // id: the code object's code index
    PROFILE_ENGINE = 6,    // id: a ProfilerSection
};

enum ProfilerSection : int32_t {
    PROFILE_HandleCollision = 0,
    PROFILE_Collision_Instance = 1,
    PROFILE_Compute_BoundingBox = 2,
    PROFILE_PreciseCollision = 3,
    PROFILE_HandleStep = 4,
    PROFILE_HandleInstanceMovement = 5,
    PROFILE_PhysicsWorldUpdate = 6,
    PROFILE_UpdateActiveLists = 7,
    PROFILE_HandleAlarm = 8,
    PROFILE_HandleMouse = 9,
    PROFILE_HandleOther = 10,
    PROFILE_ParticleSystem_UpdateAll = 11,
    PROFILE_DrawRoom = 12,
    PROFILE_DrawTheRoom = 13,
    PROFILE_GraphicsFlush = 14,
    PROFILE_SpriteDraw = 15,
    PROFILE_SpriteDrawSimple = 16,
    PROFILE_SoundTick = 17,
    PROFILE_ProcessMessages = 18,
    PROFILE_Mainloop_Process = 19,
    PROFILE_RoomSpeedSync = 20,
    PROFILE_DoAStep = 21,
    PROFILE_RoundTrip = 22,
    PROFILE_ProfileCode = 23,
    PROFILE_TickDebugger = 24,
    PROFILE_Start_Frame = 25,
    PROFILE_End_Frame = 26,
    PROFILE_SECTION_COUNT = 27,
};

// The section's name as the dump shows it (inside brackets); null outside the table.
const char* Profiler_SectionName(int32_t id);

struct ProfilerNode {
    uint32_t key;          // category << 28 | id
    uint64_t calls;
    uint64_t time;         // microseconds
    int32_t firstChild;    // node index, -1 none
    int32_t nextSibling;   // node index, -1 none
    int32_t frameTime;     // microseconds this frame
};

struct ProfilerMarker {
    int32_t category;
    int32_t id;
    int32_t node;
    uint64_t start;        // profiler time (overhead taken out)
};

class CProfiler {
public:
    // path: the dump file (null: none, the samples are kept for the debugger instead); interval in
    // seconds between dumps (0: only at the game's end).
    void Init(const char* path, int32_t interval);
    void BeginFrame();
    void EndFrame();
    void BeginStep();
    void EndStep();
    void Push(int32_t category, int32_t id);
    void Pop();
    void Dump();
    void DumpAtEnd();
    void Free();
    void SetEnabled(bool enabled);
    void WriteToBuffer(IBuffer* buffer);

    uint64_t overhead = 0;
    // The overhead of the frame before this one, which the frame timing takes out of its measurement.
    uint64_t previousOverhead = 0;
    ProfilerMarker* markers = nullptr;
    int32_t markerCount = 0;
    int32_t markerCapacity = 0;
    ProfilerNode* nodes = nullptr;
    int32_t nodeCount = 0;
    int32_t nodeCapacity = 0;
    bool initialised = false;
    bool enabled = false;
    bool paused = false;
    bool inFrame = false;
    bool recordSamples = false;
    bool dumpToFile = false;
    char* dumpPath = nullptr;
    uint64_t lastDump = 0;
    const char** codeNames = nullptr;
    int32_t codeNameCount = 0;
    int32_t interval = 0;
    int32_t frames = 0;
    int32_t builtinCount = 0;
    int32_t codeCount = 0;
    uint64_t frameStart = 0;
    uint64_t totalFrameTime = 0;
    uint64_t totalFramePeriod = 0;
    uint64_t stepStart = 0;
    uint64_t totalStepTime = 0;
    uint64_t lastStepTime = 0;
    int32_t currentNode = 0;
    int32_t* samples = nullptr;
    int32_t sampleCapacity = 0;
    int32_t sampleCount = 0;

private:
    void ResetTree();
    void AppendSample(uint64_t frameTime);
    const char* NameOf(uint32_t key, char* scratch, int32_t size);
};

extern CProfiler g_Profiler;
// Read by every call site of Push and Pop: they call the profiler only while it is set.
extern uint8_t g_ProfilingActive;

// The debugger's pause and resume of the game; pausing also stops profiling.
void Debug_SetPaused(bool paused);

// One timed section, closed when the scope ends (also when an error unwinds through it).
class ProfileScope {
public:
    ProfileScope(int32_t category, int32_t id) : m_on(g_ProfilingActive != 0)
    {
        if (m_on)
            g_Profiler.Push(category, id);
    }
    explicit ProfileScope(ProfilerSection section) : ProfileScope(PROFILE_ENGINE, section) {}
    ~ProfileScope()
    {
        if (m_on)
            g_Profiler.Pop();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool m_on;
};
