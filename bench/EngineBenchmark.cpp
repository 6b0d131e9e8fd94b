// Speed of the engine and of the backtest over the real permanences.
//
//   build/bench/tavolix-bench
//
// Figures: items_per_second is coups per second; bytes_per_second is
// permanence text read and played per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"
#include "sim/Backtest.h"
#include "sim/PermanenceReader.h"

namespace {

using namespace tavolix;

const std::string PermanenceDir = TAVOLIX_PERMANENCE_DIR;

std::vector<Number> readNumbers(const std::string& path)
{
    std::vector<Number> numbers;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        PermanenceReader reader(f);
        std::vector<Number> batch(4096);
        while (const std::size_t n = reader.read(batch)) {
            numbers.insert(numbers.end(), batch.begin(), batch.begin() + static_cast<long>(n));
        }
        std::fclose(f);
    }
    return numbers;
}

// The spin cycle over a permanence held in memory.
void BM_PlayPermanenceInMemory(benchmark::State& state)
{
    const std::vector<Number> numbers = readNumbers(PermanenceDir + "/wiesbaden_t6.txt");
    if (numbers.empty()) {
        state.SkipWithError("permanence not found");
        return;
    }
    Game game;
    game.startUp();
    for (auto _ : state) {
        for (const Number n : numbers) {
            benchmark::DoNotOptimize(game.playNumber(n));
        }
    }
    benchmark::DoNotOptimize(game.bank().SaldoNeu());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
}
BENCHMARK(BM_PlayPermanenceInMemory)->Unit(benchmark::kMillisecond);

// Reading the permanence text and playing it, as tavolix-sim does.
void BM_BacktestFile(benchmark::State& state)
{
    const std::string path = PermanenceDir + "/wiesbaden_t6.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError("permanence not found");
        return;
    }
    std::int64_t bytes = 0;
    std::int64_t coups = 0;
    std::FILE* devNull = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        Backtest backtest(1000);
        backtest.playFile(path, nullptr, devNull);
        coups += static_cast<std::int64_t>(backtest.statistics().coups());
        in.seekg(0, std::ios::end);
        bytes += static_cast<std::int64_t>(in.tellg());
    }
    std::fclose(devNull);
    state.SetItemsProcessed(coups);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BacktestFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
