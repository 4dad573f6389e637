// 10,000 packets of 1 KiB over loopback: the engine path (network_send_packet's framing, the
// server's poll, the splitter and a data event per packet) against plain send and recv of the same
// framed bytes on a connected pair of sockets. Both send in batches of 100 and read between them.
#include "bench/Bench_Ratio.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Networking/Networking_Socket.h"
#include "engine/Platform/Platform_MemoryManager.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Support/Support_Console.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPackets = 10000;
constexpr int kBatch = 100;
constexpr size_t kSize = 1024;

int64_t g_Delivered = 0;

void CountEvent(int32_t)
{
    ++g_Delivered;
}

void BM_EnginePackets(benchmark::State& state)
{
    Network_Init();
    g_NetworkConfig.family = 4;
    const int32_t serverIndex = Network_AllocEntry();
    qvServer* server = new qvServer;
    server->raw = true;
    server->id = serverIndex;
    g_NetworkTable[serverIndex].server = server;
    server->Open(NET_TCP, 0, 4, false);
    const int32_t clientIndex = Network_AllocEntry();
    qvSocket* client = new qvSocket(NET_TCP, 65536);
    client->id = clientIndex;
    g_NetworkTable[clientIndex].socket = client;
    client->ConnectAddress("127.0.0.1", server->port);
    Network_Poll();
    Async_SetEventPerformer(CountEvent);
    const std::vector<uint8_t> payload(kSize, 0x5A);
    for (auto _ : state) {
        g_Delivered = 0;
        for (int sent = 0; sent < kPackets; sent += kBatch) {
            for (int i = 0; i < kBatch; ++i)
                client->SendPacket(payload.data(), payload.size());
            const int64_t want = sent + kBatch;
            for (int guard = 0; guard < 100000 && g_Delivered < want; ++guard)
                Network_Poll();
        }
        benchmark::DoNotOptimize(g_Delivered);
    }
    Async_SetEventPerformer(nullptr);
    Network_Free();
}

void BM_PlainPackets(benchmark::State& state)
{
    const int listener = Host_SocketOpen(false, HOST_SOCKET_STREAM);
    HostAddress where;
    Host_AddressFromNumeric("127.0.0.1", false, &where);
    Host_SocketBind(listener, where);
    Host_SocketListen(listener, 1);
    Host_SocketLocalAddress(listener, &where);
    const int sender = Host_SocketOpen(false, HOST_SOCKET_STREAM);
    Host_SocketConnect(sender, where);
    const int receiver = Host_SocketAccept(listener, nullptr);
    std::vector<uint8_t> frame(kSize + 12, 0x5A);
    std::vector<uint8_t> in(1 << 20);
    for (auto _ : state) {
        int64_t received = 0;
        for (int sent = 0; sent < kPackets; sent += kBatch) {
            for (int i = 0; i < kBatch; ++i)
                Host_SocketSend(sender, frame.data(), frame.size());
            const int64_t want = int64_t(sent + kBatch) * int64_t(frame.size());
            while (received < want) {
                const int64_t n = Host_SocketReceive(receiver, in.data(), in.size());
                if (n > 0)
                    received += n;
            }
        }
        benchmark::DoNotOptimize(received);
    }
    Host_SocketClose(sender);
    Host_SocketClose(receiver);
    Host_SocketClose(listener);
}

BENCHMARK(BM_EnginePackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPackets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    MemoryManager_Init();
    Timing_Init();
    Buffer_Init();
    Ds_Init();
    Async_Init();
    Console_SetCaptureHook([](const char*) {});
    Bench_Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("10,000 1 KiB packets over loopback: engine / plain send and recv", "BM_EnginePackets",
                        "BM_PlainPackets", 3.0);
    benchmark::Shutdown();
    return 0;
}
