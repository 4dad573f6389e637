// The network built-ins over loopback: servers on ports the system picks, the networking events
// recorded with their maps and data payloads, polls with bounded waits, and a fake engine clock.
#pragma once

#include "engine/Networking/Networking_Main.h"
#include "engine/Networking/Networking_Rely.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Networking/Networking_Socket.h"
#include "engine/Platform/Platform_Timing.h"
#include "tests/Buffer/Async_Harness.h"

#include <functional>
#include <string>
#include <vector>

class NetworkHarness : public AsyncHarness {
protected:
    void SetUp() override
    {
        AsyncHarness::SetUp();
        g_ErrorHeadless = true;
        s_Now = 0;
        Timing_SetClock(&kClock);
        Network_Init();
        g_NetworkConfig.family = 4;
        Network_RegisterBuiltins();
        s_Payloads.clear();
        s_OnEvent = [](int32_t) {
            const Delivery& d = s_Deliveries.back();
            auto type = d.values.find("type");
            if (type != d.values.end() && type->second == "3")
                s_Payloads.push_back(Contents(std::stoi(d.values.at("buffer"))));
            if (s_Handler)
                s_Handler(d);
        };
        s_Handler = nullptr;
    }
    void TearDown() override
    {
        s_Handler = nullptr;
        Network_Free();
        Timing_SetClock(nullptr);
        g_ErrorHeadless = false;
        AsyncHarness::TearDown();
    }

    // Descriptors of every socket in the table, server clients and listeners included.
    static std::vector<int> Descriptors()
    {
        std::vector<int> fds;
        for (const NetworkEntry& e : g_NetworkTable) {
            if (e.socket && e.socket->fd >= 0)
                fds.push_back(e.socket->fd);
            if (e.server)
                for (qvSocket* s : e.server->clients)
                    if (s && s->fd >= 0)
                        fds.push_back(s->fd);
        }
        return fds;
    }
    // Waits up to ms for traffic on any descriptor of the table.
    static void WaitForTraffic(int32_t ms)
    {
        std::vector<HostPollEntry> entries;
        for (int fd : Descriptors())
            entries.push_back(HostPollEntry{fd, HOST_POLL_READ, 0});
        Host_SocketPoll(entries.data(), entries.size(), ms);
    }
    // Polls until the condition holds; a bounded number of rounds, each waiting at most 20 ms.
    static bool PollUntil(const std::function<bool()>& done, int rounds = 250)
    {
        for (int i = 0; i < rounds; ++i) {
            if (done())
                return true;
            WaitForTraffic(20);
            Network_Poll();
        }
        return done();
    }
    // A few rounds whatever happens (to see that nothing more arrives).
    static void PollRounds(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            WaitForTraffic(5);
            Network_Poll();
        }
    }

    static std::vector<Delivery> EventsOfType(const std::string& type)
    {
        std::vector<Delivery> found;
        for (const Delivery& d : s_Deliveries)
            if (d.values.count("type") && d.values.at("type") == type)
                found.push_back(d);
        return found;
    }
    static bool HasEvent(const std::string& type) { return !EventsOfType(type).empty(); }
    static void ClearEvents()
    {
        s_Deliveries.clear();
        s_Payloads.clear();
    }

    static int32_t ServerPort(double server) { return Network_GetServer(int32_t(server))->port; }
    // A new buffer holding the bytes; the caller passes its index to the send built-ins.
    static double Buffer(const std::string& bytes) { return BufferWith(bytes); }

    static inline int64_t s_Now = 0;
    static int64_t Now() { return s_Now; }
    static void Wait(int64_t us) { s_Now += us; }
    static inline const TimingClock kClock = {Now, Wait};

    static inline std::vector<std::string> s_Payloads;
    // Runs inside every networking event, as a game's handler would.
    static inline std::function<void(const Delivery&)> s_Handler;
};
