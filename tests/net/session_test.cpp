// Host and joined sessions in one process over the loopback, directly and
// through udp-relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/enet_library.h"
#include "platform/net/host_session.h"
#include "platform/net/join_session.h"
#include "loopback.h"
#include "relay.h"

namespace {

std::vector<std::string> Reports;
std::mutex ReportsMutex;
void CollectReport(const std::string& text, void*) {
    std::lock_guard<std::mutex> lock(ReportsMutex);
    Reports.push_back(text);
}
bool Reported(const std::string& part) {
    std::lock_guard<std::mutex> lock(ReportsMutex);
    for (const std::string& line : Reports)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A host served by its own thread, as the game's idle steps would serve it,
// so that the joined sessions can wait for their welcome on this one.
class RunningHost {
  public:
    // On a port of its own choosing: one picked beforehand could be taken
    // by another program in between.
    RunningHost() {
        std::string error;
        started = host.Start(0, CollectKey, this, &error);
        EXPECT_TRUE(started) << error;
        host.StreamFrom(&stream);
        port = host.Port();
        server = std::thread([this] {
            while (!stop) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    host.Pump();
                    host.SendFrame();
                }
                ++frames;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~RunningHost() { Stop(); }
    void Stop() {
        stop = true;
        if (server.joinable()) server.join();
    }
    template <typename Action>
    auto With(Action action) {
        std::lock_guard<std::mutex> lock(mutex);
        return action(host);
    }
    std::vector<Keystroke> Keys() {
        std::lock_guard<std::mutex> lock(mutex);
        return keys;
    }
    // More of the journal, as the game writes it.
    void Write(const uint8_t* bytes, size_t size) {
        std::lock_guard<std::mutex> lock(mutex);
        stream.Append(bytes, size);
    }

    // The frames served so far: one SendFrame each.
    uint64_t Frames() const { return frames; }
    // Lets the host serve n more frames.
    void Serve(uint64_t n) {
        for (uint64_t until = frames + n; frames < until;) std::this_thread::yield();
    }

    uint16_t port = 0;
    bool started = false;

  private:
    static bool CollectKey(Keystroke key, void* context) {
        static_cast<RunningHost*>(context)->keys.push_back(key);
        return true;
    }
    HostSession host;
    ByteChunks stream;
    std::mutex mutex;
    std::vector<Keystroke> keys;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> frames{0};
    std::thread server;
};

struct Joined {
    JoinSession session;
    std::vector<uint8_t> stream;
    static void Collect(const uint8_t* bytes, size_t size, void* context) {
        auto* self = static_cast<Joined*>(context);
        self->stream.insert(self->stream.end(), bytes, bytes + size);
    }
    bool Join(uint16_t port, std::string* error, uint16_t version = NetVersion) {
        return session.Start("127.0.0.1", port, Collect, this, 5000, error, version);
    }
};

// Serves the joined sessions until done() or the deadline (a guard against
// hanging, never part of what is checked).
template <typename Done>
void PumpUntil(std::vector<Joined*> joined, Done done, int seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        for (Joined* machine : joined) machine->session.Pump(1);
}

std::vector<uint8_t> Journal(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    return bytes;
}

class NetSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reports.clear();
        SetNetReporter(CollectReport, nullptr);
    }
    void TearDown() override { SetNetReporter(nullptr, nullptr); }
};

TEST_F(NetSessionTest, ThreeMachinesGetTheWholeStreamAndTheFourthIsRefused) {
    RunningHost host;
    ASSERT_TRUE(host.started);
    std::vector<uint8_t> journal = Journal(100000, 1);
    // Some of the journal is written before anyone joins, the rest after.
    host.Write(journal.data(), 40000);
    std::vector<std::unique_ptr<Joined>> joined;
    for (int i = 0; i < MaxJoined; ++i) {
        joined.push_back(std::make_unique<Joined>());
        std::string error;
        ASSERT_TRUE(joined.back()->Join(host.port, &error)) << error;
        EXPECT_EQ(joined.back()->session.Number(), i + 1);
    }
    Joined fourth;
    std::string error;
    EXPECT_FALSE(fourth.Join(host.port, &error));
    EXPECT_NE(error.find("already has 3 joined machines"), std::string::npos) << error;
    EXPECT_TRUE(Reported("3 machines have joined already"));

    for (size_t at = 40000; at < journal.size(); at += 777)
        host.Write(journal.data() + at, std::min<size_t>(777, journal.size() - at));
    const Keystroke keys[] = {{'p', 25}, {'l', 38}, {';', 39}, {'\'', 40}, {'o', 24}};
    for (auto& machine : joined) machine->session.SendKeys(keys, 5);
    std::vector<Joined*> machines{joined[0].get(), joined[1].get(), joined[2].get()};
    PumpUntil(machines, [&] {
        for (Joined* machine : machines)
            if (machine->stream.size() < journal.size()) return false;
        return host.Keys().size() == 15;
    });
    for (Joined* machine : machines) EXPECT_EQ(machine->stream, journal);
    std::vector<Keystroke> received = host.Keys();
    ASSERT_EQ(received.size(), 15u);
    // Taken in turn from the three machines: each key three times.
    for (const Keystroke& key : keys)
        EXPECT_EQ(std::count_if(received.begin(), received.end(),
                                [&](const Keystroke& k) { return k.character == key.character; }),
                  3);
    EXPECT_TRUE(host.With([](HostSession& session) { return session.Status(); }).find("machine 3 127.0.0.1") !=
                std::string::npos);

    host.Stop();
    host.With([](HostSession& session) {
        session.Finish(2000);
        return 0;
    });
    PumpUntil(machines, [&] {
        for (Joined* machine : machines)
            if (!machine->session.Ended()) return false;
        return true;
    });
    for (Joined* machine : machines) {
        EXPECT_TRUE(machine->session.StreamComplete());
        EXPECT_EQ(machine->session.EndReason(), "the host's game has ended");
        EXPECT_EQ(machine->session.MalformedPackets(), 0u);
    }
}

// A machine that joins a long session catches up from the host's one copy of
// the stream, one packet a frame; while it takes nothing, the host holds no
// more than MaxBytesInFlight of it.
TEST_F(NetSessionTest, ALateJoinerCatchesUpOnePacketAFrame) {
    RunningHost host;
    std::vector<uint8_t> journal = Journal(20 * MaxStreamBytes, 4);
    host.Write(journal.data(), journal.size());
    Joined machine;
    std::string error;
    uint64_t framesBefore = host.Frames();
    ASSERT_TRUE(machine.Join(host.port, &error)) << error;
    host.Serve(100);  // the machine takes nothing meanwhile
    auto sent = [&] { return host.With([](HostSession& session) { return session.StreamPacketsSent(); }); };
    EXPECT_LE(sent(), HostSession::MaxBytesInFlight / MaxStreamBytes + 1);
    PumpUntil({&machine}, [&] { return machine.stream.size() >= journal.size(); });
    EXPECT_EQ(machine.stream, journal);
    EXPECT_LE(sent(), host.Frames() - framesBefore);
}

TEST_F(NetSessionTest, AnotherVersionIsToldOnBothSides) {
    RunningHost host;
    Joined machine;
    std::string error;
    EXPECT_FALSE(machine.Join(host.port, &error, NetVersion + 1));
    const std::string ours = std::to_string(NetVersion), theirs = std::to_string(NetVersion + 1);
    EXPECT_NE(error.find("another version of Keldoran (network version " + ours + ", this machine " + ours + ")"),
              std::string::npos)
        << error;
    EXPECT_TRUE(Reported("it runs network version " + theirs + ", this host " + ours));
}

TEST_F(NetSessionTest, NoHostAtThePortIsToldPlainly) {
    SilentUdpPort silent;
    uint16_t port = silent.Port();
    Joined machine;
    std::string error;
    EXPECT_FALSE(machine.session.Start("127.0.0.1", port, Joined::Collect, &machine, 1000, &error));
    EXPECT_EQ(error, "no Keldoran host answers at 127.0.0.1:" + std::to_string(port));
    // A label longer than 63 characters cannot be put in a name query, so
    // the lookup fails on this machine without asking any name server.
    const std::string unaskable = std::string(64, 'x') + ".invalid";
    EXPECT_FALSE(machine.session.Start(unaskable, port, Joined::Collect, &machine, 1000, &error));
    EXPECT_EQ(error, "cannot find the host " + unaskable);
}

TEST_F(NetSessionTest, GarbageToThePortChangesNothing) {
    RunningHost host;
    SendGarbage(host.port, 2000);
    std::vector<uint8_t> journal = Journal(5000, 2);
    host.Write(journal.data(), journal.size());
    Joined machine;
    std::string error;
    ASSERT_TRUE(machine.Join(host.port, &error)) << error;
    PumpUntil({&machine}, [&] { return machine.stream.size() >= journal.size(); });
    EXPECT_EQ(machine.stream, journal);
}

TEST_F(NetSessionTest, AHostThatGoesAwayEndsTheJoinedSession) {
    auto host = std::make_unique<RunningHost>();
    std::string where = "127.0.0.1:" + std::to_string(host->port);
    Joined machine;
    std::string error;
    ASSERT_TRUE(machine.Join(host->port, &error)) << error;
    host.reset();  // no End, no goodbye: as if the host's program were killed
    PumpUntil({&machine}, [&] { return machine.session.Ended(); });
    EXPECT_FALSE(machine.session.StreamComplete());
    EXPECT_EQ(machine.session.EndReason(), "the host at " + where + " went away");
}

// udp-relay between the machines and the host: every datagram either way is
// 100 ms late, and 5 % never arrive.
// One machine floods the host with keys while another types a few: the few
// all arrive among the first handed on, and the flood gets no more than the
// rate a person types.
TEST_F(NetSessionTest, AFloodOfKeysCostsTheOtherMachinesNothing) {
    RunningHost host;
    Joined flood, typist;
    std::string error;
    ASSERT_TRUE(flood.Join(host.port, &error)) << error;
    ASSERT_TRUE(typist.Join(host.port, &error)) << error;
    const Keystroke floodKey{'z', 44};
    std::vector<Keystroke> floodKeys(KeyboardQueueSize, floodKey);
    for (int i = 0; i < 200; ++i) flood.session.SendKeys(floodKeys.data(), floodKeys.size());
    const Keystroke typed[] = {{'p', 25}, {'l', 38}, {';', 39}, {'\'', 40}, {'o', 24}};
    for (const Keystroke& key : typed) typist.session.SendKeys(&key, 1);
    auto start = std::chrono::steady_clock::now();
    auto typedArrived = [&] {
        std::vector<Keystroke> received = host.Keys();
        return std::count_if(received.begin(), received.end(), [](const Keystroke& k) { return k.character != 'z'; });
    };
    PumpUntil({&flood, &typist}, [&] { return typedArrived() == 5; });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<Keystroke> received = host.Keys();
    EXPECT_EQ(typedArrived(), 5);
    size_t flooded = received.size() - size_t(typedArrived());
    EXPECT_LE(double(flooded), HostSession::KeyBurst + HostSession::KeysPerSecond * seconds + 1);
}

TEST_F(NetSessionTest, DelayAndLossBothWaysLoseNothing) {
    RunningHost host;
    Relay relay(host.port, 100, 5, 11);
    ASSERT_NE(relay.Port(), 0);

    std::vector<uint8_t> journal = Journal(60000, 3);
    std::vector<std::unique_ptr<Joined>> joined;
    std::vector<Joined*> machines;
    for (int i = 0; i < 2; ++i) {
        joined.push_back(std::make_unique<Joined>());
        std::string error;
        ASSERT_TRUE(joined.back()->session.Start("127.0.0.1", relay.Port(), Joined::Collect, joined.back().get(), 10000,
                                                 &error))
            << error;
        machines.push_back(joined.back().get());
    }
    for (size_t at = 0; at < journal.size(); at += 300) {
        host.Write(journal.data() + at, std::min<size_t>(300, journal.size() - at));
        for (Joined* machine : machines) machine->session.Pump(1);
    }
    std::vector<Keystroke> keys;
    for (size_t i = 0; i < HostSession::KeysWaiting; ++i) keys.push_back({uint8_t('a' + i % 26), uint8_t(16 + i % 26)});
    for (const Keystroke& key : keys) machines[0]->session.SendKeys(&key, 1);
    PumpUntil(
        machines,
        [&] {
            for (Joined* machine : machines)
                if (machine->stream.size() < journal.size()) return false;
            return host.Keys().size() == keys.size();
        },
        60);
    for (Joined* machine : machines) EXPECT_EQ(machine->stream, journal);
    std::vector<Keystroke> received = host.Keys();
    ASSERT_EQ(received.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(received[i].character, keys[i].character) << i;
}

}  // namespace
