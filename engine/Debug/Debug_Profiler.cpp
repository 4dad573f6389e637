// The profiler's call tree, its frame and step totals, the sample record and the dump file.
#include "engine/Debug/Debug_Profiler.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Function.h"
#include "engine/Platform/Platform_LoadSave.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_OsInfo.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Runner/Runner_Start.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

CProfiler g_Profiler;
uint8_t g_ProfilingActive = 0;

namespace {

constexpr int32_t kInitialMarkers = 10;
constexpr int32_t kInitialNodes = 128;
constexpr int32_t kInitialSamples = 32768;
constexpr int32_t kLineMax = 1021;

const char* const kSectionNames[PROFILE_SECTION_COUNT] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision", "HandleStep",
    "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists", "HandleAlarm", "HandleMouse",
    "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom", "DrawTheRoom", "GraphicsFlush", "SpriteDraw",
    "SpriteDrawSimple", "SoundTick", "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep",
    "RoundTrip", "ProfileCode", "TickDebugger", "Start_Frame", "End_Frame",
};

const char* const kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen", "Windows8Native",
    "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360", "Windows UWP",
};

uint64_t Now()
{
    return uint64_t(Timing_Time());
}

uint32_t Category(uint32_t key)
{
    return key >> 28;
}

uint32_t Id(uint32_t key)
{
    return key & 0x0FFFFFFFu;
}

// One line of the dump: formatted into at most kLineMax characters, then a line feed.
void Line(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(FILE* file, const char* format, ...)
{
    char text[kLineMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, file);
    std::fputc('\n', file);
}

void WriteS32(IBuffer* b, int32_t v)
{
    b->Write(buffer_s32, DynValue_Real(double(v)));
}

void WriteU32(IBuffer* b, uint32_t v)
{
    b->Write(buffer_u32, DynValue_Real(double(v)));
}

void WriteF32(IBuffer* b, double v)
{
    b->Write(buffer_f32, DynValue_Real(v));
}

} // namespace

const char* Profiler_SectionName(int32_t id)
{
    return id >= 0 && id < PROFILE_SECTION_COUNT ? kSectionNames[id] : nullptr;
}

void CProfiler::ResetTree()
{
    nodeCount = 1;
    nodes[0] = ProfilerNode{0, 0, 0, -1, -1, 0};
    currentNode = 0;
    markerCount = 0;
}

void CProfiler::Init(const char* path, int32_t seconds)
{
    Free();
    initialised = true;
    dumpToFile = path && *path;
    recordSamples = !dumpToFile && !LayerGameFlag;
    lastDump = 0;
    interval = seconds;
    frames = 0;
    frameStart = totalFrameTime = totalFramePeriod = stepStart = totalStepTime = lastStepTime = 0;
    overhead = previousOverhead = 0;
    markerCapacity = kInitialMarkers;
    markers = static_cast<ProfilerMarker*>(MEM_ALLOC(sizeof(ProfilerMarker) * size_t(markerCapacity)));
    nodeCapacity = kInitialNodes;
    nodes = static_cast<ProfilerNode*>(MEM_ALLOC(sizeof(ProfilerNode) * size_t(nodeCapacity)));
    ResetTree();
    g_ProfilingActive = 0;
    builtinCount = Code_Function_Count();
    codeCount = Code_TableCount();
    if (recordSamples) {
        sampleCapacity = kInitialSamples;
        samples = static_cast<int32_t*>(MEM_ALLOC(sizeof(int32_t) * size_t(sampleCapacity)));
    }
    if (dumpToFile) {
        enabled = true;
        char full[LOADSAVE_PATH_SIZE];
        if (LoadSave_CommandLinePath(full, sizeof full, path) == 0)
            dumpPath = String_Duplicate(full);
        if (!dumpPath)
            dumpToFile = false;
    }
}

void CProfiler::Push(int32_t category, int32_t id)
{
    if (!initialised)
        return;
    const uint64_t t0 = Now();
    const uint32_t key = (uint32_t(category) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
    int32_t last = -1;
    int32_t found = -1;
    for (int32_t n = nodes[currentNode].firstChild; n >= 0; n = nodes[n].nextSibling) {
        if (nodes[n].key == key) {
            found = n;
            break;
        }
        last = n;
    }
    if (found < 0) {
        if (nodeCount >= nodeCapacity - 1) {
            nodeCapacity *= 2;
            nodes = static_cast<ProfilerNode*>(MEM_REALLOC(nodes, sizeof(ProfilerNode) * size_t(nodeCapacity)));
        }
        found = nodeCount++;
        nodes[found] = ProfilerNode{key, 0, 0, -1, -1, 0};
        if (last < 0)
            nodes[currentNode].firstChild = found;
        else
            nodes[last].nextSibling = found;
    }
    currentNode = found;
    if (markerCount >= markerCapacity) {
        markerCapacity += kInitialMarkers;
        markers = static_cast<ProfilerMarker*>(MEM_REALLOC(markers, sizeof(ProfilerMarker) * size_t(markerCapacity)));
    }
    ProfilerMarker& m = markers[markerCount++];
    m.category = category;
    m.id = id;
    m.node = found;
    const uint64_t t1 = Now();
    overhead += t1 - t0;
    m.start = t1 - overhead;
}

void CProfiler::Pop()
{
    // A section opened before the frame began (the stack was emptied since) has nothing to close.
    if (!initialised || markerCount <= 0)
        return;
    const uint64_t t = Now();
    const ProfilerMarker& m = markers[--markerCount];
    const uint32_t elapsed = uint32_t((t - overhead) - m.start);
    ProfilerNode& node = nodes[m.node];
    node.calls += 1;
    node.time += elapsed;
    node.frameTime += int32_t(elapsed);
    currentNode = markerCount > 0 ? markers[markerCount - 1].node : 0;
}

void CProfiler::BeginStep()
{
    stepStart = Now() - overhead;
    lastStepTime = 0;
    Push(PROFILE_ENGINE, PROFILE_DoAStep);
}

void CProfiler::EndStep()
{
    Pop();
    lastStepTime = Now() - overhead - stepStart;
    totalStepTime += lastStepTime;
}

void CProfiler::BeginFrame()
{
    if (initialised && enabled && !paused) {
        g_ProfilingActive = 1;
        inFrame = true;
        previousOverhead = overhead;
        overhead = 0;
        markerCount = 0;
        currentNode = 0;
        const uint64_t now = Now();
        if (frameStart != 0)
            totalFramePeriod += now - frameStart;
        frameStart = now;
    } else {
        g_ProfilingActive = 0;
        frameStart = 0;
    }
}

void CProfiler::EndFrame()
{
    inFrame = false;
    if (!g_ProfilingActive)
        return;
    ++frames;
    const uint64_t now = Now();
    const uint64_t frameTime = now - frameStart - overhead;
    totalFrameTime += frameTime;
    if (recordSamples)
        AppendSample(frameTime);
    if (dumpToFile && interval > 0) {
        if (frames == 1) {
            lastDump = now;
        } else if (now - lastDump > uint64_t(interval) * 1000000u) {
            Dump();
            lastDump = now;
        }
    }
}

void CProfiler::AppendSample(uint64_t frameTime)
{
    const int64_t needed = 3 * int64_t(nodeCount) + 3;
    while (int64_t(sampleCapacity) - sampleCount < needed) {
        sampleCapacity = sampleCapacity > 0 ? sampleCapacity * 2 : kInitialSamples;
        samples = static_cast<int32_t*>(MEM_REALLOC(samples, sizeof(int32_t) * size_t(sampleCapacity)));
    }
    samples[sampleCount++] = int32_t(frameTime);
    samples[sampleCount++] = int32_t(lastStepTime);
    samples[sampleCount++] = nodeCount;
    if (nodeCount <= 1)
        return;
    for (int32_t i = 0; i < nodeCount; ++i) {
        ProfilerNode& n = nodes[i];
        samples[sampleCount++] = int32_t(Id(n.key) + Category(n.key) * 100000u);
        samples[sampleCount++] = n.frameTime;
        n.frameTime = 0;
        samples[sampleCount++] = int32_t((uint32_t(n.nextSibling) << 16) | (uint32_t(n.firstChild) & 0xFFFFu));
    }
}

const char* CProfiler::NameOf(uint32_t key, char* scratch, int32_t size)
{
    const int32_t id = int32_t(Id(key));
    switch (Category(key)) {
    case PROFILE_BUILTIN:
        if (id < builtinCount) {
            const BuiltinEntry* entry = Code_Function_Entry(id);
            if (entry && entry->name[0])
                return entry->name;
        }
        break;
    case PROFILE_CODE:
        if (id < codeNameCount && codeNames[id])
            return codeNames[id];
        break;
    case PROFILE_ENGINE:
        if (const char* name = Profiler_SectionName(id)) {
            std::snprintf(scratch, size_t(size), "[%s]", name);
            return scratch;
        }
        break;
    default:
        break;
    }
    return "<?>";
}

void CProfiler::Dump()
{
    if (!initialised || !dumpPath)
        return;
    FILE* file = std::fopen(dumpPath, "w");
    g_DebugConsole.Output("Dumping profile data to %s\n", dumpPath);
    if (!file) {
        g_DebugConsole.Output("...FAILED to open file\n");
        return;
    }
    if (!codeNames) {
        codeNameCount = codeCount;
        codeNames = static_cast<const char**>(MEM_ALLOC(sizeof(const char*) * size_t(std::max(codeNameCount, 1))));
        for (int32_t i = 0; i < Code_TableCount(); ++i) {
            const CCode* code = Code_GetCode(i);
            if (code && code->codeIndex >= 0 && code->codeIndex < codeNameCount)
                codeNames[code->codeIndex] = code->name;
        }
    }
    // The same key under different parents is one line: calls and times summed.
    struct Merged {
        uint32_t key;
        uint64_t calls;
        uint64_t time;
    };
    std::vector<Merged> merged;
    for (int32_t i = 1; i < nodeCount; ++i) {
        const ProfilerNode& n = nodes[i];
        auto it = std::find_if(merged.begin(), merged.end(), [&](const Merged& m) { return m.key == n.key; });
        if (it == merged.end()) {
            merged.push_back({n.key, n.calls, n.time});
        } else {
            it->calls += n.calls;
            it->time += n.time;
        }
    }
    std::stable_sort(merged.begin(), merged.end(), [](const Merged& a, const Merged& b) { return a.time > b.time; });

    const int32_t os = Platform_GetOsType();
    const char* platform = os >= 0 && os < int32_t(std::size(kPlatformNames)) ? kPlatformNames[os] : "?";
    const char* game = g_RunnerStart.gameName ? g_RunnerStart.gameName : "";
    // With no frame counted the averages are 0 rather than a division by zero.
    const double perFrame = frames > 0 ? 1.0 / double(frames) : 0.0;
    Line(file, "%s (%s)\n", game, platform);
    Line(file, "%-30s %d", "Frame Count:", frames);
    Line(file, "%-30s %d", "Frame total ms:", int32_t(double(totalFrameTime) * 0.001));
    Line(file, "%-30s %.2f", "Average frame time(ms):", double(totalFrameTime) * 0.001 * perFrame);
    Line(file, "%-30s %.2f", "Average step time(ms):", double(totalStepTime) * 0.001 * perFrame);
    Line(file, "%s", "");
    Line(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
    char scratch[64];
    for (const Merged& m : merged) {
        const double msPerFrame = double(m.time) * perFrame * 0.001;
        const double msPerCall = m.calls > 0 ? double(m.time) / double(m.calls) * 0.001 : 0.0;
        const float callsPerFrame = frames > 0 ? float(m.calls) / float(frames) : 0.0f;
        Line(file, "%-50s %-12.3f %-12.3f %.3f", NameOf(m.key, scratch, sizeof scratch), msPerFrame, msPerCall,
             double(callsPerFrame));
    }
    std::fclose(file);
}

void CProfiler::DumpAtEnd()
{
    if (initialised && dumpToFile && dumpPath)
        Dump();
}

void CProfiler::Free()
{
    if (initialised) {
        MEM_FREE(markers);
        MEM_FREE(nodes);
        MEM_FREE(dumpPath);
        MEM_FREE(codeNames);
        MEM_FREE(samples);
    }
    *this = CProfiler{};
    g_ProfilingActive = 0;
}

void CProfiler::SetEnabled(bool on)
{
    enabled = on;
    if (!on)
        g_ProfilingActive = 0;
}

void CProfiler::WriteToBuffer(IBuffer* buffer)
{
    if (inFrame || frames < 1 || !initialised) {
        WriteS32(buffer, 0);
        return;
    }
    WriteS32(buffer, frames);
    WriteF32(buffer, double(totalFrameTime) * 0.001);
    WriteF32(buffer, double(totalStepTime) * 0.001);
    WriteF32(buffer, double(totalFramePeriod) * 0.001);
    WriteS32(buffer, nodeCount);
    if (nodeCount >= 2) {
        for (int32_t i = 0; i < nodeCount; ++i) {
            const ProfilerNode& n = nodes[i];
            WriteU32(buffer, Id(n.key) + Category(n.key) * 100000u);
            WriteU32(buffer, uint32_t(n.calls));
            WriteU32(buffer, uint32_t(n.time));
            WriteS32(buffer, n.firstChild);
            WriteS32(buffer, n.nextSibling);
        }
    }
    if (recordSamples) {
        WriteU32(buffer, 1);
        buffer->WriteRaw(buffer_u8, samples, sampleCount * 4);
        sampleCount = 0;
    } else {
        WriteU32(buffer, 0);
    }
    frames = 0;
    totalFrameTime = totalStepTime = totalFramePeriod = 0;
    ResetTree();
}

void Debug_SetPaused(bool on)
{
    g_Profiler.paused = on;
    Run_FrameState.pausedByDebugger = on;
    if (on)
        g_ProfilingActive = 0;
}
