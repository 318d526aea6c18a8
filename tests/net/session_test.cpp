// Host and joined sessions in one process over the loopback, directly and
// through udp-relay.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/enet_events.h"
#include "platform/net/enet_library.h"
#include "platform/net/host_session.h"
#include "platform/net/join_session.h"
#include "platform/net/net_play.h"
#include "platform/net/fair_delay.h"
#include "../support/runner.h"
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
    explicit RunningHost(const std::string& password = "",
                         ByteChunks::SpillOpener spill = ByteChunks::OpenTemporaryFile)
        : stream(spill) {
        std::string error;
        started = host.Start(0, password, CollectKey, this, &error);
        EXPECT_TRUE(started) << error;
        host.StreamFrom(&stream);
        port = host.Port();
        server = std::thread([this] {
            while (!stop) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (fed < feed.size()) {
                        size_t part = std::min<size_t>(FeedBytes, feed.size() - fed);
                        stream.Append(feed.data() + fed, part);
                        fed += part;
                    }
                    host.Pump();
                    host.SendFrame();
                    // Under the lock: a count read after the packets sent never lags them.
                    ++frames;
                }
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
    struct Key {
        Keystroke typed;
        int player;
    };
    std::vector<Key> Keys() {
        std::lock_guard<std::mutex> lock(mutex);
        return keys;
    }
    // More of the journal, as the game writes it.
    void Write(const uint8_t* bytes, size_t size) {
        std::lock_guard<std::mutex> lock(mutex);
        stream.Append(bytes, size);
    }
    // Writes journal a few bytes at each pump (about a kilobyte a second), as
    // a game that goes on writes its journal.
    void Feed(const std::vector<uint8_t>& journal) {
        std::lock_guard<std::mutex> lock(mutex);
        feed = journal;
        fed = 0;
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
    static bool CollectKey(const NetKey& key, int player, void* context) {
        static_cast<RunningHost*>(context)->keys.push_back({key.typed, player});
        return true;
    }
    static constexpr size_t FeedBytes = 1;
    ByteChunks stream;
    HostSession host;
    std::mutex mutex;
    std::vector<Key> keys;
    std::vector<uint8_t> feed;
    size_t fed = 0;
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
    bool Join(uint16_t port, std::string* error, const JoinRequest& settings = {}) {
        JoinRequest request = settings;
        request.hostName = "127.0.0.1";
        request.port = port;
        request.timeoutMs = 5000;
        return session.Start(request, Collect, this, error);
    }
    void SendKeys(const std::vector<Keystroke>& keys) {
        std::vector<NetKey> sent;
        for (const Keystroke& key : keys) sent.push_back({key, NoPlayAction});
        session.SendKeys(sent.data(), sent.size());
    }
};

JoinRequest WithVersion(uint16_t version) {
    JoinRequest request;
    request.version = version;
    return request;
}

JoinRequest WithPassword(const std::string& password) {
    JoinRequest request;
    request.password = password;
    return request;
}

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
        EXPECT_EQ(joined.back()->session.Player(), i + 2);
        EXPECT_TRUE(Reported("You are player " + std::to_string(i + 2)));
    }
    EXPECT_TRUE(Reported("machine 3 joined from 127.0.0.1 as player 4"));
    Joined fourth;
    std::string error;
    EXPECT_FALSE(fourth.Join(host.port, &error));
    EXPECT_NE(error.find("already has 3 joined machines"), std::string::npos) << error;
    EXPECT_TRUE(Reported("3 machines have joined already"));

    for (size_t at = 40000; at < journal.size(); at += 777)
        host.Write(journal.data() + at, std::min<size_t>(777, journal.size() - at));
    const std::vector<Keystroke> keys = {{'p', 25}, {'l', 38}, {';', 39}, {'\'', 40}, {'o', 24}};
    for (auto& machine : joined) machine->SendKeys(keys);
    std::vector<Joined*> machines{joined[0].get(), joined[1].get(), joined[2].get()};
    PumpUntil(machines, [&] {
        for (Joined* machine : machines)
            if (machine->stream.size() < journal.size()) return false;
        return host.Keys().size() == 15;
    });
    for (Joined* machine : machines) EXPECT_EQ(machine->stream, journal);
    std::vector<RunningHost::Key> received = host.Keys();
    ASSERT_EQ(received.size(), 15u);
    // Taken in turn from the three machines, each for its own player.
    for (const Keystroke& key : keys)
        for (int player = 2; player <= 4; ++player)
            EXPECT_EQ(std::count_if(received.begin(), received.end(),
                                    [&](const RunningHost::Key& k) {
                                        return k.typed.character == key.character && k.player == player;
                                    }),
                      1);
    EXPECT_TRUE(
        host.With([](HostSession& session) { return session.Status(); }).find("player 4: machine 3 127.0.0.1") !=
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
    EXPECT_FALSE(machine.Join(host.port, &error, WithVersion(NetVersion + 1)));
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
    JoinRequest request;
    request.hostName = "127.0.0.1";
    request.port = port;
    request.timeoutMs = 1000;
    EXPECT_FALSE(machine.session.Start(request, Joined::Collect, &machine, &error));
    EXPECT_EQ(error, "no Keldoran host answers at 127.0.0.1:" + std::to_string(port));
    // A label longer than 63 characters cannot be put in a name query, so
    // the lookup fails on this machine without asking any name server.
    const std::string unaskable = std::string(64, 'x') + ".invalid";
    request.hostName = unaskable;
    EXPECT_FALSE(machine.session.Start(request, Joined::Collect, &machine, &error));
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
    JoinRequest briefly;
    briefly.rejoinMs = 1000;  // tries to come back for a second, not a minute
    ASSERT_TRUE(machine.Join(host->port, &error, briefly)) << error;
    host.reset();  // no End, no goodbye: as if the host's program were killed
    PumpUntil({&machine}, [&] { return machine.session.Ended(); });
    EXPECT_TRUE(Reported("lost the connection to the host at " + where + ": reconnecting..."));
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
    for (int i = 0; i < 200; ++i) flood.SendKeys(floodKeys);
    const Keystroke typed[] = {{'p', 25}, {'l', 38}, {';', 39}, {'\'', 40}, {'o', 24}};
    for (const Keystroke& key : typed) typist.SendKeys({key});
    auto start = std::chrono::steady_clock::now();
    auto typedArrived = [&] {
        std::vector<RunningHost::Key> received = host.Keys();
        return std::count_if(received.begin(), received.end(),
                             [](const RunningHost::Key& k) { return k.typed.character != 'z'; });
    };
    PumpUntil({&flood, &typist}, [&] { return typedArrived() == 5; });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<RunningHost::Key> received = host.Keys();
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
        JoinRequest request;
        request.hostName = "127.0.0.1";
        request.port = relay.Port();
        request.timeoutMs = 10000;
        ASSERT_TRUE(joined.back()->session.Start(request, Joined::Collect, joined.back().get(), &error)) << error;
        machines.push_back(joined.back().get());
    }
    for (size_t at = 0; at < journal.size(); at += 300) {
        host.Write(journal.data() + at, std::min<size_t>(300, journal.size() - at));
        for (Joined* machine : machines) machine->session.Pump(1);
    }
    std::vector<Keystroke> keys;
    for (size_t i = 0; i < HostSession::KeysWaiting; ++i) keys.push_back({uint8_t('a' + i % 26), uint8_t(16 + i % 26)});
    for (const Keystroke& key : keys) machines[0]->SendKeys({key});
    PumpUntil(
        machines,
        [&] {
            for (Joined* machine : machines)
                if (machine->stream.size() < journal.size()) return false;
            return host.Keys().size() == keys.size();
        },
        60);
    for (Joined* machine : machines) EXPECT_EQ(machine->stream, journal);
    std::vector<RunningHost::Key> received = host.Keys();
    ASSERT_EQ(received.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(received[i].typed.character, keys[i].character) << i;
}

// The ways a machine is given the session password: on the command line, in
// a file's first line (not shown in the list of processes), or in the
// environment. Each returns the password the options yield.
enum class PasswordForm { Word, File, Environment };
const char* Named(PasswordForm form) {
    return form == PasswordForm::Word ? "--password" : form == PasswordForm::File ? "--password-file" : "environment";
}
std::string GivenAs(PasswordForm form, const std::string& password) {
    std::vector<std::string> arguments = {"--join", "127.0.0.1"};
    const std::string file = ::testing::TempDir() + "keldoran-password.txt";
    switch (form) {
    case PasswordForm::Word: arguments.insert(arguments.end(), {"--password", password}); break;
    case PasswordForm::File:
        // Its first line, without its line end: the rest of the file is not the password.
        WriteText(file, password + "\r\nsecond line\n");
        arguments.insert(arguments.end(), {"--password-file", file});
        break;
    case PasswordForm::Environment: setenv(PasswordVariable, password.c_str(), 1); break;
    }
    NetPlayOptions options;
    std::string error;
    EXPECT_TRUE(TakeNetPlayOptions(&arguments, &options, &error)) << error;
    EXPECT_TRUE(arguments.empty()) << Named(form);
    unsetenv(PasswordVariable);
    return options.password;
}

TEST_F(NetSessionTest, AWrongOrMissingPasswordIsRefusedOnBothSides) {
    const std::string password = "harbour lights";
    RunningHost host(password);
    const struct {
        const char* what;
        std::string given;
        bool admitted;
    } cases[] = {
        {"none", "", false},
        {"another", "harbour", false},
        {"the same but for case", "Harbour lights", false},
        {"the password", password, true},
    };
    for (PasswordForm form : {PasswordForm::Word, PasswordForm::File, PasswordForm::Environment}) {
        for (const auto& c : cases) {
            Reports.clear();
            std::string given = c.given.empty() ? "" : GivenAs(form, c.given);
            EXPECT_EQ(given, c.given) << c.what << ", " << Named(form);
            Joined machine;
            std::string error;
            EXPECT_EQ(machine.Join(host.port, &error, WithPassword(given)), c.admitted)
                << c.what << ", " << Named(form);
            if (c.admitted) continue;
            EXPECT_NE(error.find("refused this machine: the host's game wants its password"), std::string::npos)
                << error;
            EXPECT_TRUE(Reported("refused 127.0.0.1: wrong or missing password")) << c.what;
        }
    }
    // The password is never written anywhere.
    for (const std::string& line : Reports) EXPECT_EQ(line.find("harbour"), std::string::npos) << line;
}

TEST(NetPasswordOptions, AMissingOrUnreadablePasswordIsRefusedWithoutShowingIt) {
    const std::string folder = ::testing::TempDir();
    WriteText(folder + "keldoran-empty-line.txt", "\nharbour lights\n");
    WriteText(folder + "keldoran-long-line.txt", std::string(2000, 'h'));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--host", "--password"}, "--password wants the session's password"},
        {{"--host", "--password-file"}, "--password-file wants the file whose first line is the session's password"},
        {{"--join", "h", "--password-file", folder + "keldoran-absent.txt"},
         "cannot read the password file " + folder + "keldoran-absent.txt: No such file or directory"},
        {{"--join", "h", "--password-file", folder + "keldoran-empty-line.txt"},
         "the password file " + folder + "keldoran-empty-line.txt holds no password on its first line"},
        {{"--join", "h", "--password-file", folder + "keldoran-long-line.txt"},
         "the first line of " + folder + "keldoran-long-line.txt is longer than a password (1024 bytes)"},
        {{"--host", "--password-file", "/dev/zero"},
         "the first line of /dev/zero is longer than a password (1024 bytes)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        NetPlayOptions options;
        std::string error;
        EXPECT_FALSE(TakeNetPlayOptions(&arguments, &options, &error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(options.password, "");
    }
    // A password given on the command line goes before the environment's.
    setenv(PasswordVariable, "from the environment", 1);
    std::vector<std::string> arguments = {"--host", "--password", "given"};
    NetPlayOptions options;
    std::string error;
    EXPECT_TRUE(TakeNetPlayOptions(&arguments, &options, &error)) << error;
    unsetenv(PasswordVariable);
    EXPECT_EQ(options.password, "given");
}

TEST_F(NetSessionTest, AHostWithoutAPasswordTakesAMachineThatGivesOne) {
    RunningHost host;
    Joined machine;
    std::string error;
    EXPECT_TRUE(machine.Join(host.port, &error, WithPassword("anything"))) << error;
}

// An outage shorter than the network timeout is ridden out on the same
// connection: the player is told, and the seat and the stream go on.
TEST_F(NetSessionTest, AFiveSecondOutageKeepsTheSeatAndTheStream) {
    RunningHost host;
    Relay relay(host.port, 0, 0, 1, 5000);
    ASSERT_NE(relay.Port(), 0);
    Joined machine;
    std::string error;
    ASSERT_TRUE(machine.Join(relay.Port(), &error)) << error;
    std::vector<uint8_t> journal = Journal(12000, 4);
    host.Feed(journal);
    std::atomic<bool> over{false};
    std::thread outage([&] { over = relay.Outage(); });
    PumpUntil({&machine}, [&] { return over.load(); });
    outage.join();
    ASSERT_TRUE(over);
    PumpUntil({&machine}, [&] { return Reported("connected again"); });
    EXPECT_TRUE(Reported("nothing from the host for 2 s: reconnecting..."));
    machine.SendKeys({{'o', 24}});
    PumpUntil(
        {&machine}, [&] { return machine.stream.size() >= journal.size() && !host.Keys().empty(); }, 60);
    EXPECT_EQ(machine.stream, journal);
    ASSERT_EQ(host.Keys().size(), 1u);
    EXPECT_EQ(host.Keys()[0].player, 2);
    EXPECT_FALSE(machine.session.Ended());
    EXPECT_FALSE(Reported("lost its connection"));
}

// An outage longer than the network timeout: the host keeps the seat (a
// machine that joins meanwhile gets another), and the machine connects again
// on its own, takes its seat back and gets the stream from where it stopped.
TEST_F(NetSessionTest, ALostConnectionComesBackToTheSameSeat) {
    RunningHost host;
    Relay relay(host.port, 0, 0, 1, PeerTimeoutMaximumMs + 4000);
    ASSERT_NE(relay.Port(), 0);
    Joined machine;
    std::string error;
    ASSERT_TRUE(machine.Join(relay.Port(), &error)) << error;
    std::vector<uint8_t> journal = Journal(24000, 5);
    host.Feed(journal);
    std::atomic<bool> over{false};
    std::thread outage([&] { over = relay.Outage(); });
    PumpUntil({&machine}, [&] { return Reported("machine 1 (player 2) lost its connection"); });
    EXPECT_TRUE(Reported("its seat is kept for 60 s"));
    Joined other;
    ASSERT_TRUE(other.Join(host.port, &error)) << error;
    EXPECT_EQ(other.session.Player(), 3);
    PumpUntil({&machine, &other}, [&] { return over.load(); });
    outage.join();
    ASSERT_TRUE(over);
    PumpUntil({&machine, &other}, [&] { return Reported("connected again: You are player 2"); });
    EXPECT_TRUE(
        Reported("lost the connection to the host at 127.0.0.1:" + std::to_string(relay.Port()) + ": reconnecting..."));
    EXPECT_TRUE(Reported("machine 1 (player 2) is back from 127.0.0.1"));
    machine.SendKeys({{'o', 24}});
    PumpUntil(
        {&machine, &other}, [&] { return machine.stream.size() >= journal.size() && !host.Keys().empty(); }, 60);
    EXPECT_EQ(machine.stream, journal);
    EXPECT_EQ(other.stream, journal);
    ASSERT_EQ(host.Keys().size(), 1u);
    EXPECT_EQ(host.Keys()[0].player, 2);
    EXPECT_FALSE(machine.session.Ended());
}

// A machine that says Hello with a wrong password and stops as soon as the
// refusal comes: it never acknowledges it, so ENet would keep it at the host
// until its timeout.
class LingeringRefused {
  public:
    explicit LingeringRefused(uint16_t port) {
        client = enet_host_create(nullptr, 1, 1, 0, 0);
        if (client == nullptr) return;
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        ENetPeer* peer = enet_host_connect(client, &address, 1, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!refused && peer != nullptr && std::chrono::steady_clock::now() < deadline) {
            ENetEvent event;
            if (enet_host_service(client, &event, 5) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            NetMessage message;
            if (ReadNetMessage(event.packet->data, event.packet->dataLength, &message)) {
                if (message.type == NetMessageType::Challenge) SendReliable(peer, HelloPacket({}));
                refused = message.type == NetMessageType::Refuse;
            }
            enet_packet_destroy(event.packet);
        }
    }
    ~LingeringRefused() {
        if (client != nullptr) enet_host_destroy(client);
    }
    LingeringRefused(const LingeringRefused&) = delete;
    LingeringRefused& operator=(const LingeringRefused&) = delete;
    bool refused = false;

  private:
    ENetHost* client = nullptr;
};

// Refused machines that linger fill every slot the host has: they lose their
// slots soon, and a machine with the password joins well before ENet's timeout.
TEST_F(NetSessionTest, RefusedMachinesThatLingerLockNobodyOut) {
    RunningHost host("harbour lights");
    const size_t slots = host.With([](HostSession& session) { return session.Slots(); });
    std::vector<std::unique_ptr<LingeringRefused>> refused;
    for (size_t i = 0; i < slots; ++i) {
        refused.push_back(std::make_unique<LingeringRefused>(host.port));
        ASSERT_TRUE(refused.back()->refused) << i;
    }
    Joined machine;
    JoinRequest request;
    request.hostName = "127.0.0.1";
    request.port = host.port;
    request.password = "harbour lights";
    request.timeoutMs = PeerTimeoutMinimumMs * 4 / 5;
    std::string error;
    EXPECT_TRUE(machine.session.Start(request, Joined::Collect, &machine, &error)) << error;
}

// The older part of the stream lost (a spill file that takes nothing): the
// game goes on; a machine that would need the lost part, joining or already
// in the game and behind, is refused and told why, on both sides.
std::FILE* FullDisk() { return std::fopen("/dev/full", "w+b"); }

TEST_F(NetSessionTest, AMachineThatNeedsTheLostStartIsRefusedOnBothSides) {
    RunningHost host("", FullDisk);
    std::vector<uint8_t> journal = Journal((ByteChunks::KeptChunks + 2) * ByteChunks::ChunkBytes, 6);
    host.Write(journal.data(), 1000);
    Joined behind;
    std::string error;
    ASSERT_TRUE(behind.Join(host.port, &error)) << error;
    host.Write(journal.data() + 1000, journal.size() - 1000);
    PumpUntil({&behind}, [&] { return behind.session.Ended(); });
    EXPECT_EQ(behind.session.EndReason(),
              "the host at 127.0.0.1:" + std::to_string(host.port) +
                  " cannot send this machine the rest of its game: the host no longer has the part of its game this "
                  "machine needs (its temporary copy could not be written)");
    EXPECT_TRUE(Reported("machine 1 (player 2) cannot be sent the rest of the game"));
    EXPECT_TRUE(
        Reported("cannot keep the start of the game for machines that join later (writing a temporary file "
                 "failed: No space left on device); the game goes on"));

    Joined late;
    EXPECT_FALSE(late.Join(host.port, &error));
    EXPECT_NE(error.find("refused this machine: the host no longer has the part of its game this machine needs"),
              std::string::npos)
        << error;
    EXPECT_TRUE(Reported("refused 127.0.0.1: it needs the game from its start, which this host lost"));
    // The seat of the machine that could not follow is free again, and the loss told once.
    EXPECT_EQ(host.With([](HostSession& session) { return session.JoinedCount(); }), 0);
    std::lock_guard<std::mutex> lock(ReportsMutex);
    EXPECT_EQ(std::count_if(Reports.begin(), Reports.end(),
                            [](const std::string& line) { return line.find("cannot keep the start") != line.npos; }),
              1);
}

// Right after a join the fair delay holds keys for the measured round trip:
// at least the relay's, and no longer than the whole join took here (which
// holds one round trip, however slow the machine is meanwhile), not ENet's
// starting guess of half a second that its estimate comes down from.
TEST_F(NetSessionTest, TheFairDelayIsTheMeasuredRoundTripFromTheJoinOn) {
    constexpr int RoundTripMs = 100;
    RunningHost host;
    Relay relay(host.port, RoundTripMs / 2, 0, 1);
    ASSERT_NE(relay.Port(), 0);
    Joined machine;
    std::string error;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(machine.Join(relay.Port(), &error)) << error;
    auto joinMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    uint32_t delay = host.With([](HostSession& session) { return session.KeyDelayMs(); });
    EXPECT_GE(delay, uint32_t(RoundTripMs));
    // ENet's clock counts whole milliseconds: a little more either side.
    EXPECT_LE(delay, uint32_t(joinMs.count()) + 2) << "the join took " << joinMs.count() << " ms";
}

}  // namespace
