// The telescope over INDI: the bounded XML reader, the client's reading of a
// real server's stream (recorded from Debian's telescope simulator), the
// failures a server can cause, and the whole scenario against the real
// simulator (indiserver from indi-bin) started by the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <functional>
#include <thread>

#include "app/app.h"
#include "app/describe.h"
#include "batch_helpers.h"
#include "platform/indi_client.h"
#include "platform/xml_stream.h"

extern char** environ;

namespace {

std::vector<XmlElement> readAll(const std::string& text, size_t chunk, XmlStatus& status) {
    XmlStreamReader r;
    std::vector<XmlElement> out;
    status = XmlStatus::Ok;
    for (size_t i = 0; i < text.size() && status == XmlStatus::Ok; i += chunk)
        status = feedXml(r, text.data() + i, std::min(chunk, text.size() - i), out);
    return out;
}

TEST(IndiXml, SameElementsWhereverTheStreamIsCut) {
    const std::string stream =
        "<?xml version=\"1.0\"?>\n<!-- a > comment -->\n"
        "<setNumberVector device=\"Scope &amp; Co\" name='EQUATORIAL_EOD_COORD' state=\"Busy\">\n"
        "  <oneNumber name=\"RA\">5:35:17.3</oneNumber>\n  <oneNumber name=\"DEC\"> -5.39 </oneNumber>\n"
        "</setNumberVector>\n<message device=\"x\" message=\"a&lt;b&#x20;&#233;\"/>\n";
    XmlStatus whole = XmlStatus::Malformed;
    const std::vector<XmlElement> expected = readAll(stream, stream.size(), whole);
    ASSERT_EQ(whole, XmlStatus::Ok);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(*xmlAttribute(expected[0], "device"), "Scope & Co");
    EXPECT_EQ(*xmlAttribute(expected[0], "name"), "EQUATORIAL_EOD_COORD");
    ASSERT_EQ(expected[0].children.size(), 2u);
    EXPECT_EQ(xmlTrimmedText(expected[0].children[1]), "-5.39");
    EXPECT_EQ(*xmlAttribute(expected[1], "message"), "a<b \xc3\xa9");
    for (size_t chunk = 1; chunk < 40; ++chunk) {
        XmlStatus st = XmlStatus::Malformed;
        const std::vector<XmlElement> got = readAll(stream, chunk, st);
        ASSERT_EQ(st, XmlStatus::Ok) << chunk;
        ASSERT_EQ(got.size(), 2u) << chunk;
        EXPECT_EQ(got[0].attributes, expected[0].attributes) << chunk;
        EXPECT_EQ(got[0].children[0].text, expected[0].children[0].text) << chunk;
        EXPECT_EQ(got[1].attributes, expected[1].attributes) << chunk;
    }
}

TEST(IndiXml, BrokenOrOversizedStreamsFailForGood) {
    std::string nested;
    for (int i = 0; i < 9; ++i) nested += "<a>";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"<a></b>", "end tag does not match"},
        {"junk<a/>", "text outside an element"},
        {"<a>&nbsp;</a>", "unknown entity"},
        {"<a>&#0;</a>", "character zero"},
        {"<a x=1/>", "unquoted value"},
        {"<a x=\"1</a>", "< in a value"},
        {"<!DOCTYPE a><a/>", "doctype"},
        {"<" + std::string(65, 'n') + "/>", "name over 64"},
        {"<a x=\"" + std::string(4097, 'v') + "\"/>", "value over 4096"},
        {nested, "nested deeper than 8"},
        {"<a>" + std::string(2 << 20, ' '), "an element over 1 MiB"},
    };
    for (const auto& c : cases) {
        XmlStatus st = XmlStatus::Ok;
        readAll(c.text, 7, st);
        EXPECT_EQ(st, XmlStatus::Malformed) << c.why;
    }
    // Once failed, nothing more is taken.
    XmlStreamReader r;
    std::vector<XmlElement> out;
    EXPECT_EQ(feedXml(r, "<a></b>", 7, out), XmlStatus::Malformed);
    EXPECT_EQ(feedXml(r, "<a/>", 4, out), XmlStatus::Malformed);
    EXPECT_TRUE(out.empty());
}

TEST(IndiClient, FollowsTheSimulatorsStreamAndAddresses) {
    // Recorded from indi_simulator_telescope: its properties before and
    // after it was connected.
    const std::string stream = slurp(std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/indi/simulator.xml");
    ASSERT_FALSE(stream.empty());
    IndiClient c;
    for (size_t i = 0; i < stream.size(); i += 100)
        ASSERT_TRUE(indiReceive(c, stream.data() + i, std::min<size_t>(100, stream.size() - i), 0));
    EXPECT_EQ(c.device, "Telescope Simulator");  // by its DRIVER_INTERFACE, before it was connected
    EXPECT_NE(c.outgoing.find("name=\"CONNECTION\">\n  <oneSwitch name=\"CONNECT\">On"), std::string::npos);
    EXPECT_TRUE(c.coordinatesKnown);
    EXPECT_NEAR(c.raHours, 17.698718781943224343, 1e-12);
    EXPECT_EQ(c.decDegrees, 90);
    // A sexagesimal reading and a mount disconnected by someone else.
    const std::string later =
        "<setNumberVector device=\"Telescope Simulator\" name=\"EQUATORIAL_EOD_COORD\" state=\"Busy\">"
        "<oneNumber name=\"RA\">5:35:17.3</oneNumber><oneNumber name=\"DEC\">-5:23:28</oneNumber>"
        "</setNumberVector>";
    ASSERT_TRUE(indiReceive(c, later.data(), later.size(), 1));
    EXPECT_NEAR(c.raHours, 5 + 35 / 60.0 + 17.3 / 3600, 1e-12);
    EXPECT_NEAR(c.decDegrees, -(5 + 23 / 60.0 + 28 / 3600.0), 1e-12);
    const std::string off =
        "<setSwitchVector device=\"Telescope Simulator\" name=\"CONNECTION\" state=\"Ok\">"
        "<oneSwitch name=\"CONNECT\">Off</oneSwitch></setSwitchVector>";
    EXPECT_FALSE(indiReceive(c, off.data(), off.size(), 2));
    EXPECT_EQ(c.link, TelescopeLink::Disconnected);

    const struct {
        const char* text;
        bool ok;
        const char* host;
        int32_t port;
    } addresses[] = {
        {"localhost", true, "localhost", 7624},     {"example.org:7625", true, "example.org", 7625},
        {"[::1]:7000", true, "::1", 7000},          {"10.0.0.2:65535", true, "10.0.0.2", 65535},
        {"host:0", false, "", 0},                   {"host:65536", false, "", 0},
        {"host:", false, "", 0},                    {"::1", false, "", 0},
        {"a b:1", false, "", 0},                    {"", false, "", 0},
    };
    for (const auto& a : addresses) {
        std::string host;
        int32_t port = 0;
        EXPECT_EQ(parseIndiAddress(a.text, host, port), a.ok) << a.text;
        if (a.ok) {
            EXPECT_EQ(host + ":" + std::to_string(port), std::string(a.host) + ":" + std::to_string(a.port));
        }
    }
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Servers that answer wrongly: a listening socket of the test, each
// connection given one reply.
TEST(IndiClient, ServerFailuresReachTheUser) {
    const struct {
        const char* reply;
        bool closeAfter;
        TelescopeLink expected;
    } cases[] = {
        {"<defNumberVector device=\"Cam\" name=\"X\"><defNumber name=\"A\">1</defNumber></wrong>", false,
         TelescopeLink::Malformed},
        {"", true, TelescopeLink::Disconnected},
        {"<defTextVector device=\"Focuser\" name=\"DRIVER_INFO\"><defText name=\"DRIVER_INTERFACE\">8</defText>"
         "</defTextVector>",
         false, TelescopeLink::DeviceMissing},
        // A mask far outside any integer is no telescope (and no overflow).
        {"<defTextVector device=\"Odd\" name=\"DRIVER_INFO\"><defText name=\"DRIVER_INTERFACE\">1.1e45</defText>"
         "</defTextVector>",
         false, TelescopeLink::DeviceMissing},
    };
    for (const auto& k : cases) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(listener, 1), 0);
        socklen_t n = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
        IndiClient c;
        indiConnect(c, "127.0.0.1", ntohs(a.sin_port), indiNow());
        const int peer = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(peer, 0);
        ASSERT_EQ(::send(peer, k.reply, std::strlen(k.reply), 0), ssize_t(std::strlen(k.reply)));
        if (k.closeAfter) ::close(peer);
        const double deadline = indiNow() + 60;
        while (c.link != k.expected && indiNow() < deadline) {
            indiPoll(c, indiNow());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(telescopeLinkCode(c.link), std::string(telescopeLinkCode(k.expected))) << k.reply;
        EXPECT_FALSE(c.detail.empty());
        indiDisconnect(c);
        if (!k.closeAfter) ::close(peer);
        ::close(listener);
    }
    // Nobody listening, through vizura-batch: the state and the status line.
    const BatchResult r = runBatch("size 800 600\npass\ntelescope 127.0.0.1:" + std::to_string(freePort()) +
                                   "\nwait 0.5\npass\nprint telescopeState statusText telescopeKnown\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "telescopeState"), "refused");
    EXPECT_EQ(value(r.out, "statusText"), "Server INDI odmietol spojenie");
    EXPECT_EQ(value(r.out, "telescopeKnown"), "0");
}

// indiserver with the telescope simulator on a free port, its settings in
// a folder of its own; stopped (or killed by the test) at the end.
struct SimulatorServer {
    pid_t pid = -1;
    int port = 0;
    std::filesystem::path home;
    SimulatorServer() {
        port = freePort();
        home = tempPath("indi-home");
        std::filesystem::create_directories(home);
        // Its own local socket too (the default one is shared by every
        // server on the machine), and no restarts of the driver.
        const std::string portText = std::to_string(port), homeVar = "HOME=" + home.string(),
                          local = home.string() + "/socket";
        std::vector<std::string> env{homeVar, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {"indiserver", "-u", local.c_str(), "-r", "0", "-p", portText.c_str(),
                              "indi_simulator_telescope", nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, "indiserver", &files, nullptr, const_cast<char**>(argv), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~SimulatorServer() {
        kill();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

double separationArcmin(float ra1, float dec1, float ra2, float dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(double(ra1) - ra2);
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / M_PI * 60;
}

TEST(IndiSimulator, GoToSyncAbortAndAServerThatDies) {
    ASSERT_EQ(access("/usr/bin/indiserver", X_OK), 0) << "install indi-bin (tools/install-deps.sh)";
    SimulatorServer server;
    ASSERT_GT(server.pid, 0);

    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    s.userDir = tempPath("indi-user") + "/";
    s.platform.desktopWidth = 1024;
    s.platform.desktopHeight = 768;
    openPlatform(s.platform, Backend::Headless);
    startUp(s);
    runOnePass(s);
    s.clock.clockRunning = true;  // every pass draws a frame

    // Passes of the frame loop until `done`, at most `seconds` of real time.
    auto passUntil = [&](const std::function<bool()>& done, double seconds) {
        const double deadline = indiNow() + seconds;
        while (!done() && indiNow() < deadline) {
            EXPECT_TRUE(runOnePass(s));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    };
    auto link = [&] { return s.telescope.client.link; };

    // The server takes a moment to listen: connect again while it refuses.
    const double deadline = indiNow() + 60;
    do {
        connectTelescopeTo(s, "127.0.0.1", server.port);
        passUntil([&] { return link() != TelescopeLink::Connecting; }, 30);
        if (link() != TelescopeLink::Refused) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (indiNow() < deadline);
    ASSERT_TRUE(link() == TelescopeLink::Connected || link() == TelescopeLink::Tracking) << telescopeLinkCode(link());
    EXPECT_TRUE(s.telescope.known);
    EXPECT_EQ(s.status.subject, "Telescope Simulator");

    auto distanceToPicked = [&] {
        float ra = 0, dec = 0;
        EXPECT_TRUE(pickedPlace(s, s.picked, ra, dec));
        return separationArcmin(s.telescope.ra, s.telescope.dec, ra, dec);
    };

    // Sync on M31 first: the mount takes it as where it points, without a
    // slew (the simulator starts at the pole, from where its slews end a few
    // arcminutes off in right ascension).
    ASSERT_TRUE(showObjectByName(s, "M31"));
    ASSERT_TRUE(telescopeSyncPicked(s));
    EXPECT_TRUE(passUntil([&] { return distanceToPicked() < 1; }, 30)) << distanceToPicked() << "'";
    EXPECT_NE(link(), TelescopeLink::Slewing);

    // GoTo M42: a slew, then tracking within 1' of it.
    ASSERT_TRUE(showObjectByName(s, "M42"));
    ASSERT_TRUE(telescopeGoToPicked(s));
    EXPECT_EQ(link(), TelescopeLink::Slewing);
    ASSERT_TRUE(passUntil([&] { return link() == TelescopeLink::Tracking && distanceToPicked() < 1; }, 180))
        << telescopeLinkCode(link()) << " " << distanceToPicked() << "'";
    EXPECT_EQ(s.status.text, ".Dalekoh.lad sleduje oblohu");

    // Back to M31, stopped on the way: it stands short of the target.
    ASSERT_TRUE(showObjectByName(s, "M31"));
    ASSERT_TRUE(telescopeGoToPicked(s));
    ASSERT_TRUE(passUntil([&] { return s.telescope.client.coordinateState == "Busy"; }, 30));
    ASSERT_TRUE(telescopeAbort(s));
    EXPECT_TRUE(passUntil([&] { return link() != TelescopeLink::Slewing; }, 30)) << telescopeLinkCode(link());
    passUntil([] { return false; }, 1.5);
    EXPECT_GT(distanceToPicked(), 60);

    // Again to M42, and the server dies in the middle: the user is told,
    // and the frames go on.
    ASSERT_TRUE(showObjectByName(s, "M42"));
    ASSERT_TRUE(telescopeGoToPicked(s));
    ASSERT_TRUE(passUntil([&] { return s.telescope.client.coordinateState == "Busy"; }, 30));
    server.kill();
    EXPECT_TRUE(passUntil([&] { return link() == TelescopeLink::Disconnected; }, 30)) << telescopeLinkCode(link());
    EXPECT_EQ(s.status.text, "Spojenie s .dalekoh.ladom preru.sen,e");
    const int32_t frames = s.framesDrawn;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(runOnePass(s));
    EXPECT_EQ(s.framesDrawn, frames + 5);
    EXPECT_FALSE(s.telescope.known);  // no reticle where nothing is known
    // The commands now say why nothing moves.
    EXPECT_FALSE(telescopeGoToPicked(s));
    EXPECT_EQ(s.status.text, "Spojenie s .dalekoh.ladom preru.sen,e");
    std::error_code ignored;
    std::filesystem::remove_all(s.userDir, ignored);
}

}  // namespace
