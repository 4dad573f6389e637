// One frame of a physics room with 1,000 touching pairs (a box resting on a floor box, side by
// side): the world's update (two sub-steps, the contact listener filling the per-pair contact
// stack, the dispatch) against the library's two steps alone on the same bodies.
#include "bench/Bench_Ratio.h"
#include "engine/Physics/Physics_Library.h"
#include "engine/Physics/Physics_Object.h"
#include "engine/Room/Room_Class.h"

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

namespace {

constexpr int kPairs = 1000;
constexpr int kSettleFrames = 30;

// Floors and boxes 3 metres apart; the boxes start resting on their floors. Sleep is off so every
// pair stays touching and solved.
void AddPairs(b2World* world, bool categorised)
{
    for (int i = 0; i < kPairs; ++i) {
        b2BodyDef floorDef;
        floorDef.position.Set(float(i) * 3.0f, 1.0f);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(1.0f, 0.5f);
        b2FixtureDef floorFixture;
        floorFixture.shape = &floorShape;
        b2BodyDef boxDef;
        boxDef.type = b2_dynamicBody;
        boxDef.allowSleep = false;
        boxDef.position.Set(float(i) * 3.0f, 0.0f);
        b2PolygonShape boxShape;
        boxShape.SetAsBox(0.5f, 0.5f);
        b2FixtureDef boxFixture;
        boxFixture.shape = &boxShape;
        boxFixture.density = 1.0f;
        if (categorised) {
            // One category that meets itself, as bound fixtures of one object would carry.
            floorFixture.userData.pointer = Physics_FilterWords(1, 1);
            boxFixture.userData.pointer = Physics_FilterWords(1, 1);
        }
        world->CreateBody(&floorDef)->CreateFixture(&floorFixture);
        world->CreateBody(&boxDef)->CreateFixture(&boxFixture);
    }
}

void BM_WorldUpdate(benchmark::State& state)
{
    CGameRoom room;
    CPhysicsWorld* world = CPhysicsWorld::Create(60, 0.1f);
    AddPairs(world->world, true);
    for (int i = 0; i < kSettleFrames; ++i)
        world->Update(&room, 30, false);
    for (auto _ : state)
        world->Update(&room, 30, false);
    benchmark::DoNotOptimize(world->world->GetContactCount());
    state.SetItemsProcessed(state.iterations() * kPairs);
    CPhysicsWorld::Destroy(world);
}

void BM_LibraryStep(benchmark::State& state)
{
    b2World world(b2Vec2(0, 10));
    AddPairs(&world, false);
    for (int i = 0; i < kSettleFrames; ++i) {
        world.Step(1 / 60.0f, 10, 10);
        world.Step(1 / 60.0f, 10, 10);
    }
    for (auto _ : state) {
        world.Step(1 / 60.0f, 10, 10);
        world.Step(1 / 60.0f, 10, 10);
    }
    benchmark::DoNotOptimize(world.GetContactCount());
    state.SetItemsProcessed(state.iterations() * kPairs);
}

BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("1000 touching pairs: world update with the contact stack / library steps alone",
                        "BM_WorldUpdate", "BM_LibraryStep", 1.3);
    benchmark::Shutdown();
}
