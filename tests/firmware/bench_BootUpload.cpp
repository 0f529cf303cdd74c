// Upload speed of the bootloader component. Serial: a 64 KiB image through the pseudo-terminal
// simulator that paces bytes at 115200 baud, as a ratio to the wire limit (bytes x 10 / 115200 s);
// UDP: pages per second through the bridge simulator on loopback. The peer in the same run is a
// bare page loop on the same simulator, without the component, its worker and its messages.
#include "BootEvents.h"
#include "SimProcess.h"

#include "firmware/QxBootLoad.h"
#include "firmware/SerialBootTransport.h"
#include "firmware/UdpBootTransport.h"

#include "TestEnv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kImageSize = 64 * 1024;
// Over UDP a larger image, so that the page phase lasts long enough to time with the worker's own
// elapsed text (milliseconds).
constexpr size_t kUdpImageSize = 1024 * 1024;
constexpr int kPage = 256;
constexpr double kBaud = 115200.0;

std::string image(size_t size = kImageSize)
{
    std::mt19937 rng(7);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Address 0: no bootloader address to keep clear of (the UDP image is larger than any flash).
std::vector<std::string> simArgs(const char* address = "1FC00")
{
    return { "--page", std::to_string(kPage), "--addr", address, "--mcu", "atmega1284p", "--idle-exit",
        "20" };
}

// Seconds of an elapsed text "mm m ss s zzz ms".
double elapsedSeconds(const std::string& text)
{
    int m = 0, s = 0, ms = 0;
    std::sscanf(text.c_str(), "%d m %d s %d ms", &m, &s, &ms);
    return m * 60 + s + ms / 1000.0;
}

struct LoopTimes {
    double total; // from the reset command
    double pages; // from 'w'
};

// The exchange by hand: reset, '?', information, 'w', one page per '@', end byte.
LoopTimes barePageLoop(TBootTransport& line, const std::string& img)
{
    const auto t0 = Clock::now();
    line.SendString("AT+RST?\r");
    while (line.RecvByte(5000) != '?') { }
    line.SendString("ui");
    line.RecvTerminated(5000, '*');
    line.RecvPacket(200);
    line.SendByte('w');
    const auto tw = Clock::now();
    for (size_t sent = 0; sent < img.size(); sent += kPage) {
        while (line.RecvByte(5000) != '@') { }
        line.SendString('\x01' + img.substr(sent, kPage));
    }
    line.SendByte(0);
    const auto t1 = Clock::now();
    return { std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t1 - tw).count() };
}

void SerialComponent(benchmark::State& state)
{
    const std::string img = image();
    for (auto _ : state) {
        std::vector<std::string> args { "--pty", "--pace", "115200" };
        for (const std::string& a : simArgs())
            args.push_back(a);
        SimProcess sim("bootsim.py", args);
        if (!sim.Started()) {
            state.SkipWithError("simulator did not start");
            return;
        }
        TQxBootload bl(nullptr);
        BootEvents ev(bl);
        bl.SetComPort(sim.Ready().at(1));
        bl.SetBaudrate("115200");
        bl.SetWsadBIN(img);
        const auto t0 = Clock::now();
        bl.UploadBIN();
        testenv::waitUntil([&] { return ev.ends > 0; }, 60s);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (ev.endStatus != 0) {
            state.SkipWithError("upload failed");
            return;
        }
        state.SetIterationTime(s);
        state.counters["ratio_to_wire"] = s / (kImageSize * 10 / kBaud);
    }
}

void SerialBareLoop(benchmark::State& state)
{
    const std::string img = image();
    for (auto _ : state) {
        std::vector<std::string> args { "--pty", "--pace", "115200" };
        for (const std::string& a : simArgs())
            args.push_back(a);
        SimProcess sim("bootsim.py", args);
        TSerialBootTransport line;
        if (!sim.Started() || !line.Open(sim.Ready().at(1), 115200)) {
            state.SkipWithError("simulator did not start");
            return;
        }
        const double s = barePageLoop(line, img).total;
        state.SetIterationTime(s);
        state.counters["ratio_to_wire"] = s / (kImageSize * 10 / kBaud);
    }
}

std::unique_ptr<SimProcess> udpSim()
{
    std::mt19937 rng(std::random_device {}());
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::string ip = "127." + std::to_string(100 + rng() % 100) + "." + std::to_string(rng() % 250)
            + "." + std::to_string(1 + rng() % 250);
        std::vector<std::string> args { "--udp", ip + ":0" };
        for (const std::string& a : simArgs("0"))
            args.push_back(a);
        auto sim = std::make_unique<SimProcess>("bootsim.py", args);
        if (sim->Started())
            return sim;
    }
    return nullptr;
}

void UdpComponent(benchmark::State& state)
{
    const std::string img = image(kUdpImageSize);
    for (auto _ : state) {
        auto sim = udpSim();
        if (!sim) {
            state.SkipWithError("simulator did not start");
            return;
        }
        TQxBootload bl(nullptr);
        BootEvents ev(bl);
        bl.SetUseBRENVIK_WIFI(true);
        bl.SetRemoteIP(sim->Ready().at(1));
        bl.SetRemotePort(sim->Ready().at(2));
        bl.SetWiFiActive(true);
        testenv::waitUntil([&] { return bl.WiFiActive(); }, 10s);
        bl.SetWsadBIN(img);
        bl.UploadBIN();
        testenv::waitUntil([&] { return ev.ends > 0; }, 120s);
        if (ev.endStatus != 0 || ev.progressTexts.empty()) {
            state.SkipWithError("upload failed");
            return;
        }
        // The worker's own time from 'w' to the last page.
        const double s = elapsedSeconds(ev.progressTexts.back());
        state.SetIterationTime(s);
        state.counters["pages_per_s"] = (kUdpImageSize / kPage) / s;
    }
}

void UdpBareLoop(benchmark::State& state)
{
    const std::string img = image(kUdpImageSize);
    for (auto _ : state) {
        auto sim = udpSim();
        TUdpBootTransport line;
        if (!sim || !line.Open("") || !line.Connect(sim->Ready().at(1), sim->Ready().at(2))) {
            state.SkipWithError("simulator did not start");
            return;
        }
        const double s = barePageLoop(line, img).pages;
        state.SetIterationTime(s);
        state.counters["pages_per_s"] = (kUdpImageSize / kPage) / s;
    }
}

} // namespace

BENCHMARK(SerialComponent)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SerialBareLoop)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UdpComponent)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UdpBareLoop)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
