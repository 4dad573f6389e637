// Loading a data file of the game's size (both passes over every chunk the loader reads) against a
// plain copy of the same bytes.
#include "bench/Bench_Ratio.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Runner/Runner_Form.h"
#include "tools/datafile/DataFile_Writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The game's counts: 681 sounds, 3660 sprites whose 26220 frames are the texture page regions (on
// 508 pages; 1899 sprites with a mask per frame), 971 scripts, 544 objects with 2432 events, 439
// audio entries.
std::vector<uint8_t> GameSizedFile()
{
    CDataFileWriter w;
    DFGeneral g;
    for (int i = 0; i < 292; i++)
        g.roomOrder.push_back(i);
    w.WriteGeneral(g);
    DFOptions o;
    o.constants = {{"@@SleepMargin", "0"}, {"@@DrawColour", "4294967295"}};
    w.WriteOptions(o);
    w.WriteLanguages(DFLanguages{});
    std::vector<DFSound> sounds(681);
    for (size_t i = 0; i < sounds.size(); i++) {
        sounds[i].name = "snd_" + std::to_string(i);
        sounds[i].fileName = sounds[i].name + ".ogg";
        sounds[i].audioIndex = i < 439 ? int32_t(i) : -1;
    }
    w.WriteSounds(sounds);
    w.WriteAudioGroups({"audiogroup_default"});
    std::vector<DFSprite> sprites(3660);
    int32_t region = 0;
    for (size_t i = 0; i < sprites.size(); i++) {
        DFSprite& sprite = sprites[i];
        sprite.name = "spr_" + std::to_string(i);
        for (int f = 0; f < (i < 600 ? 8 : 7); f++)
            sprite.frames.push_back(region++);
        sprite.masks.assign(i < 1899 ? sprite.frames.size() : 1, std::vector<uint8_t>(32, 0x3C));
    }
    w.WriteSprites(sprites);
    std::vector<DFScript> scripts(971);
    for (size_t i = 0; i < scripts.size(); i++)
        scripts[i] = {false, "scr_" + std::to_string(i), int32_t(i)};
    w.WriteScripts(scripts);
    std::vector<DFObject> objects(544);
    int code = 970;
    for (size_t i = 0; i < objects.size(); i++) {
        objects[i].name = "obj_" + std::to_string(i);
        objects[i].shapePoints = {{0, 0}, {16, 16}};
        for (int e = 0; e < (i < 256 ? 5 : 4); e++)
            objects[i].events.push_back({uint32_t(e * 3), 0, code++});
    }
    w.WriteObjects(objects);
    std::vector<DFRegion> regions(26220);
    for (size_t i = 0; i < regions.size(); i++) {
        regions[i].width = regions[i].height = 16;
        regions[i].page = int16_t(i % 508);
    }
    w.WriteRegions(regions);
    w.WriteStrings();
    std::vector<DFTexturePage> pages(508);
    for (DFTexturePage& page : pages)
        page.image.assign(2048, 0x55);
    w.WriteTexturePages(pages);
    std::vector<DFAudio> audio(439);
    for (DFAudio& a : audio)
        a.data.assign(4096, 0x11);
    w.WriteAudio(audio);
    return w.Finish();
}

const std::vector<uint8_t>& File()
{
    static const std::vector<uint8_t> file = GameSizedFile();
    return file;
}

int FakeTexture(const uint8_t*, uint32_t, uint32_t, uint32_t)
{
    return 1;
}

void BM_LoadDataFile(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    DataFile_SetTextureCreator(FakeTexture);
    for (auto _ : state) {
        bool ok = Code_Load(file.data(), uint32_t(file.size())) && LoadGameData();
        benchmark::DoNotOptimize(ok);
        DataFile_Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

void BM_CopyDataFile(benchmark::State& state)
{
    const std::vector<uint8_t>& file = File();
    for (auto _ : state) {
        void* copy = std::malloc(file.size());
        std::memcpy(copy, file.data(), file.size());
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
        std::free(copy);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

BENCHMARK(BM_LoadDataFile);
BENCHMARK(BM_CopyDataFile);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::string label = "data file (" + std::to_string(File().size()) + " bytes): load / copy";
    reporter.PrintRatio(label, "BM_LoadDataFile", "BM_CopyDataFile");
    benchmark::Shutdown();
    return 0;
}
