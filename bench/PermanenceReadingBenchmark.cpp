// SPDX-License-Identifier: GPL-3.0-or-later
// How fast a permanence file is read: the tolerant reader of every layout
// (PermanenceText, the file read whole and then parsed) beside the
// streaming reader of plain lists that the backtest has used, on the same
// file. Prints the best of five runs of each.
//
// Usage: tavolix-reading-bench [FILE]   (default: the real archive of
// table 6 beside the project)
//        tavolix-reading-bench --once tolerant|streaming [FILE]
//        reads the file once with that reader, for timing from outside.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "permanence/PermanenceText.h"
#include "sim/PermanenceReader.h"
#include "stats/PermanenceWarnings.h"

namespace {

template <typename Read>
double best(Read read, std::size_t& numbers)
{
    double fastest = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        numbers = read();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string once;
    if (argc > 2 && std::string(argv[1]) == "--once") {
        once = argv[2];
        argv += 2;
        argc -= 2;
    }
    const std::string path = argc > 1 ? argv[1] : TAVOLIX_PERMANENCE_DIR "/wiesbaden_t6.txt";
    const auto readTolerant = [&path] {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            std::string bytes;
            const bool loaded = file != nullptr && tavolix::PermanenceText::load(file, bytes);
            if (file != nullptr) {
                std::fclose(file);
            }
            const tavolix::PermanenceText::Result result = tavolix::PermanenceText::read(bytes);
            return !loaded || result.failure ? 0 : result.numbers();
    };
    const auto readStreaming = [&path] {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (file == nullptr) {
                return std::size_t{0};
            }
            tavolix::PermanenceReader reader(file);
            std::vector<tavolix::Number> numbers;
            std::vector<tavolix::Number> block(1 << 16);
            while (const std::size_t n = reader.read(block)) {
                numbers.insert(numbers.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
            }
            std::fclose(file);
            return numbers.size();
    };
    if (!once.empty()) {
        const std::size_t numbers = once == "tolerant" ? readTolerant() : readStreaming();
        std::printf("%zu\n", numbers);
        return numbers > 0 ? 0 : 1;
    }
    std::size_t tolerant = 0;
    const double whole = best(readTolerant, tolerant);
    std::size_t streamed = 0;
    const double stream = best(readStreaming, streamed);
    if (tolerant == 0 || tolerant != streamed) {
        std::fprintf(stderr, "the readers disagree on %s: %zu and %zu numbers\n", path.c_str(), tolerant, streamed);
        return 1;
    }
    std::printf("reading %s: %zu numbers (best of 5)\n", path.c_str(), tolerant);
    std::printf("  tolerant reader (every layout): %7.1f ms  %6.1f million numbers/s\n", whole * 1e3,
                static_cast<double>(tolerant) / whole / 1e6);
    std::printf("  streaming list reader:          %7.1f ms  %6.1f million numbers/s\n", stream * 1e3,
                static_cast<double>(streamed) / stream / 1e6);
    std::printf("  ratio tolerant / streaming: %.2f\n", whole / stream);

    // The checks a file read whole gets before its numbers are used.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    tavolix::PermanenceText::load(file, bytes);
    std::fclose(file);
    const tavolix::PermanenceText::Result result = tavolix::PermanenceText::read(bytes);
    std::size_t warnings = 0;
    const double checks = best([&] { return tavolix::PermanenceWarnings::of(result.sessions).size(); }, warnings);
    std::printf("  warnings (overlaps, line breaks, zero share, chi-square): %7.1f ms, %zu found\n", checks * 1e3,
                warnings);
    return 0;
}
