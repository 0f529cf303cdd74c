#pragma once
// Registers benchmarks that each run once per round, in rounds that interleave them, timed by
// hand (so their best round can be compared with a peer's measured in the same run).

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

using BenchRun = std::pair<std::string, std::function<void(benchmark::State&)>>;

inline void RegisterRounds(int Rounds, const std::vector<BenchRun>& Runs)
{
    for (int round = 0; round < Rounds; ++round)
        for (const auto& [name, run] : Runs)
            benchmark::RegisterBenchmark((name + "/round" + std::to_string(round)).c_str(), run)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

} // namespace ziptest
